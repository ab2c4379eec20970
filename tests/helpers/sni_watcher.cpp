// The smallest org.kde.StatusNotifierWatcher a StatusNotifierItem needs, on
// the session bus: it says a host is there, keeps the items that register and
// forgets those whose bus name goes away. Debian has no watcher without a
// whole desktop panel around it. It prints "ready" once it owns its name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <QStringList>

#include <cstdio>

namespace {

const auto service = QStringLiteral("org.kde.StatusNotifierWatcher");

class Watcher final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    Watcher()
        : m_names(QString(), QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForUnregistration)
    {
        connect(&m_names, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString &name) {
            m_items.removeIf([&](const QString &item) { return item.startsWith(name + u'/'); });
            m_names.removeWatchedService(name);
        });
    }

    QStringList items() const { return m_items; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    // An item names its bus name, or only its object path on the caller's.
    void RegisterStatusNotifierItem(const QString &serviceOrPath)
    {
        const bool isPath = serviceOrPath.startsWith(u'/');
        const QString name = isPath ? message().service() : serviceOrPath;
        const QString item = name + (isPath ? serviceOrPath : QStringLiteral("/StatusNotifierItem"));
        if (!m_items.contains(item))
            m_items << item;
        m_names.addWatchedService(name);
        emit StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString &) { }

signals:
    void StatusNotifierItemRegistered(const QString &item);
    void StatusNotifierHostRegistered();

private:
    QDBusServiceWatcher m_names;
    QStringList m_items;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    auto bus = QDBusConnection::sessionBus();
    Watcher watcher;
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals | QDBusConnection::ExportAllProperties)
        || !bus.registerService(service))
        return 1;
    emit watcher.StatusNotifierHostRegistered();
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "sni_watcher.moc"
