#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace pastiva {

// The applications installed on this desktop, found by the desktop-entry id
// the history records for each copy ("org.gnome.TextEditor", "firefox").
// Main thread only.
class InstalledApplications {
public:
    enum class Change { modified, deleted };

    // A watch lasts as long as this object. It must not outlive its source.
    class Watch {
    public:
        virtual ~Watch() = default;
    };

    struct WatchError {
        int code = 0; // errno
        QString message;
    };

    virtual ~InstalledApplications() = default;

    // The path of the desktop entry of the application with this id; none
    // when no such application is installed.
    virtual std::optional<QString> location(const QString &identifier) const = 0;

    // The identifiers of every installed application, to choose from.
    virtual QStringList identifiers() const { return {}; }

    // The icon the entry at `location` names; null when it names none that
    // can be found. Read afresh from the file on every call.
    virtual QIcon icon(const QString &location) const = 0;

    // The image file of that icon, to be drawn away from the main thread
    // (QIcon's theme lookup and drawing may only run on it); none when there
    // is none or it is not known, and then icon() is drawn as it is.
    virtual QString iconFile(const QString &location) const
    {
        Q_UNUSED(location);
        return {};
    }

    // The name the desktop shows for the application whose entry is at
    // `location`: Name[locale], else Name, else the file name without
    // ".desktop".
    virtual QString name(const QString &location) const = 0;

    // For applications that cannot be found or have no icon. Never null.
    virtual QIcon fallbackIcon() const = 0;

    // Reports writes to and the deletion of the entry at `location`, on the
    // main thread, for as long as the returned object lives. None when the
    // entry cannot be watched, with the reason in `error`.
    virtual std::unique_ptr<Watch> watch(
        const QString &location, std::function<void(Change)> changed, WatchError *error)
        = 0;
};

} // namespace pastiva
