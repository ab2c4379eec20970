#pragma once

#include "platform/InstalledApplications.h"

#include <QHash>

#include <map>

namespace pastiva {

// Installed applications as the test sets them, counting what is asked of
// them. Watch events are sent by the test, synchronously.
class FakeInstalledApplications final : public InstalledApplications {
public:
    FakeInstalledApplications();
    ~FakeInstalledApplications() override;
    FakeInstalledApplications(const FakeInstalledApplications &) = delete;
    FakeInstalledApplications &operator=(const FakeInstalledApplications &) = delete;

    // The application `identifier` with its entry at `location`.
    void install(const QString &identifier, const QString &location, const QIcon &icon, const QString &name = {});
    void uninstall(const QString &identifier);
    // What the entry at `location` names from now on.
    void setIcon(const QString &location, const QIcon &icon);
    // The next watches fail with `error`; none lets them succeed again.
    void setWatchError(std::optional<WatchError> error) { m_watchError = std::move(error); }
    void setFallbackIcon(const QIcon &icon) { m_fallback = icon; }
    // The image file the entry at `location` names from now on.
    void setIconFile(const QString &location, const QString &path) { m_iconFiles.insert(location, path); }

    // Tells every watch of `location` about `change`.
    void send(const QString &location, Change change);

    int locationLookups() const { return m_locationLookups; }
    int iconLoads() const { return m_iconLoads; }
    int watchesStarted() const { return m_watchesStarted; }
    int activeWatches() const { return int(m_watches.size()); }

    std::optional<QString> location(const QString &identifier) const override;
    QStringList identifiers() const override { return m_locations.keys(); }
    QIcon icon(const QString &location) const override;
    QString iconFile(const QString &location) const override { return m_iconFiles.value(location); }
    QString name(const QString &location) const override;
    QIcon fallbackIcon() const override { return m_fallback; }
    std::unique_ptr<Watch> watch(
        const QString &location, std::function<void(Change)> changed, WatchError *error) override;

private:
    class FakeWatch;
    struct Registration {
        QString location;
        std::function<void(Change)> changed;
    };

    QHash<QString, QString> m_locations; // by identifier
    QHash<QString, QIcon> m_icons; // by location
    QHash<QString, QString> m_iconFiles; // by location
    QHash<QString, QString> m_names; // by location
    QIcon m_fallback;
    std::optional<WatchError> m_watchError;
    std::map<int, Registration> m_watches;
    int m_nextWatch = 0;
    mutable int m_locationLookups = 0;
    mutable int m_iconLoads = 0;
    int m_watchesStarted = 0;
};

} // namespace pastiva
