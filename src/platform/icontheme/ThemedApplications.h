#pragma once

#include "platform/InstalledApplications.h"
#include "platform/freedesktop/DesktopEntries.h"

#include <QFileSystemWatcher>

#include <map>

namespace pastiva::icontheme {

// Applications from the desktop entries of the XDG data directories, with the
// icons their entries name looked up in the icon theme Qt's platform theme
// chose (QIcon::themeName() over QIcon::themeSearchPaths()), else in the
// "pixmaps" data directories; an absolute Icon= path is loaded as it is.
//
// One QFileSystemWatcher serves every watch: each watcher costs an inotify
// instance, and a user may have only 128 of those.
class ThemedApplications final : public InstalledApplications {
public:
    ThemedApplications();
    ~ThemedApplications() override;
    ThemedApplications(const ThemedApplications &) = delete;
    ThemedApplications &operator=(const ThemedApplications &) = delete;

    std::optional<QString> location(const QString &identifier) const override;
    QStringList identifiers() const override;
    QIcon icon(const QString &location) const override;
    QString iconFile(const QString &location) const override;
    QString name(const QString &location) const override;
    QIcon fallbackIcon() const override;
    std::unique_ptr<Watch> watch(
        const QString &location, std::function<void(Change)> changed, WatchError *error) override;

    // The generic icon the theme has for applications it cannot name.
    static QString genericIconName();

private:
    class PathWatch;
    struct Registration {
        QString path;
        std::function<void(Change)> changed;
    };

    static QIcon iconNamed(const QString &name);
    static QString iconFileNamed(const QString &name);
    void fileChanged(const QString &path);
    void unregister(quint64 id);

    freedesktop::DesktopEntries m_entries;
    QFileSystemWatcher m_watcher;
    std::map<quint64, Registration> m_watches;
    quint64 m_nextWatch = 0;
    mutable std::optional<QIcon> m_fallback;
};

} // namespace pastiva::icontheme
