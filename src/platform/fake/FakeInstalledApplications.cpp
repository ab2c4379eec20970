/*
 * Keeps a table of applications that a test fills, and answers lookups from it. Identifiers lead
 * to locations, and locations lead to icons and names. A watch is a numbered registration here
 * plus a handle given to the caller; destroying the handle removes the registration, and send()
 * calls the handlers registered for a location.
 */
#include "platform/fake/FakeInstalledApplications.h"

#include "platform/DrawnApplicationIcon.h"

#include <QFileInfo>

namespace pastiva {

// The handle keeps a reference to its owner and uses it when destroyed, so it must go before the
// FakeInstalledApplications that made it.
class FakeInstalledApplications::FakeWatch final : public Watch {
public:
    FakeWatch(FakeInstalledApplications &owner, int id)
        : m_owner(owner)
        , m_id(id)
    {
    }
    ~FakeWatch() override { m_owner.m_watches.erase(m_id); }
    FakeWatch(const FakeWatch &) = delete;
    FakeWatch &operator=(const FakeWatch &) = delete;

private:
    FakeInstalledApplications &m_owner;
    int m_id;
};

FakeInstalledApplications::FakeInstalledApplications()
    : m_fallback(DrawnApplicationIcon::icon())
{
}

FakeInstalledApplications::~FakeInstalledApplications() = default;

void FakeInstalledApplications::install(
    const QString &identifier, const QString &location, const QIcon &icon, const QString &name)
{
    m_locations.insert(identifier, location);
    m_icons.insert(location, icon);
    m_names.insert(location, name);
}

void FakeInstalledApplications::uninstall(const QString &identifier)
{
    // The location is needed after the entry is gone, as the icon and name are stored under it.
    // Watches of that location stay registered and are told nothing.
    const QString location = m_locations.take(identifier);
    m_icons.remove(location);
    m_names.remove(location);
}

void FakeInstalledApplications::setIcon(const QString &location, const QIcon &icon)
{
    m_icons.insert(location, icon);
}

void FakeInstalledApplications::send(const QString &location, Change change)
{
    // A handler may end its own watch or others while it is told.
    std::vector<int> ids;
    for (const auto &[id, registration] : m_watches) {
        if (registration.location == location)
            ids.push_back(id);
    }
    for (const int id : ids) {
        // Ids are not reused, so one that is gone cannot lead to another watch. A watch started by
        // a handler is not in the list and misses this change.
        const auto it = m_watches.find(id);
        if (it == m_watches.end())
            continue;
        // Copied, because a handler that ends its own watch erases the registration, and with it
        // the function that would be running.
        const auto changed = it->second.changed;
        changed(change);
    }
}

std::optional<QString> FakeInstalledApplications::location(const QString &identifier) const
{
    ++m_locationLookups;
    const auto it = m_locations.constFind(identifier);
    if (it == m_locations.cend())
        return std::nullopt;
    return *it;
}

QIcon FakeInstalledApplications::icon(const QString &location) const
{
    ++m_iconLoads;
    return m_icons.value(location);
}

QString FakeInstalledApplications::name(const QString &location) const
{
    const QString name = m_names.value(location);
    // Without a name the file name serves, less its last suffix:
    // "/apps/org.example.Viewer.desktop" gives "org.example.Viewer".
    return name.isEmpty() ? QFileInfo(location).completeBaseName() : name;
}

std::unique_ptr<InstalledApplications::Watch> FakeInstalledApplications::watch(
    const QString &location, std::function<void(Change)> changed, WatchError *error)
{
    if (m_watchError) {
        if (error)
            *error = *m_watchError;
        return nullptr;
    }
    ++m_watchesStarted;
    const int id = ++m_nextWatch;
    m_watches.emplace(id, Registration{location, std::move(changed)});
    return std::make_unique<FakeWatch>(*this, id);
}

} // namespace pastiva
