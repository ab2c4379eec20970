/*
 * Polls the session bus connection on a timer and, once it is broken, opens a new one and
 * registers the same service object there. check() counts failed attempts in a row and reconnect()
 * makes one attempt, replacing m_connectionName only on success. The object must already be
 * registered when the watch is constructed, or the timer never starts.
 */
#include "app/dbus/SessionBusWatch.h"

#include "app/dbus/BusNames.h"
#include "core/logging/Logging.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace pastiva {

namespace {

constexpr auto checkInterval = std::chrono::seconds(2);
// Attempts before giving up: a restarted bus is back within seconds.
constexpr int attempts = 5;

} // namespace

SessionBusWatch::SessionBusWatch(QObject *parent)
    : QObject(parent)
    , m_service(QDBusConnection::sessionBus().objectRegisteredAt(BusNames::path()))
    , m_connectionName(QDBusConnection::sessionBus().name())
{
    m_timer.setInterval(checkInterval);
    connect(&m_timer, &QTimer::timeout, this, &SessionBusWatch::check);
    if (m_service)
        m_timer.start();
}

void SessionBusWatch::check()
{
    if (QDBusConnection(m_connectionName).isConnected())
        return;
    if (m_failures == 0)
        qCWarning(pastivaLog) << "Lost the session bus; connecting again";
    if (reconnect()) {
        qCInfo(pastivaLog) << "Back on the session bus";
        m_failures = 0;
        return;
    }
    // With five attempts, two seconds apart, the first four failures return here and the fifth,
    // about eight seconds after the first, quits. A success in between starts the count afresh.
    if (++m_failures < attempts)
        return;
    qCWarning(pastivaLog) << "The session bus is gone; Pastiva quits";
    m_timer.stop();
    QCoreApplication::quit();
}

bool SessionBusWatch::reconnect()
{
    if (!m_service)
        return false;
    // Each attempt needs an unused name: connectToBus() returns the existing connection for a name
    // it already knows, which could be the broken one.
    const QString name = QStringLiteral("pastiva-session-%1").arg(++m_reconnections);
    auto bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    const bool registered = bus.isConnected()
        && bus.interface()->registerService(BusNames::service(), QDBusConnectionInterface::DontQueueService,
               QDBusConnectionInterface::DontAllowReplacement)
            == QDBusConnectionInterface::ServiceRegistered
        && bus.registerObject(BusNames::path(), m_service, QDBusConnection::ExportScriptableSlots);
    if (!registered) {
        QDBusConnection::disconnectFromBus(name);
        return false;
    }
    // Only connections opened here are closed; the first one is Qt's shared sessionBus().
    if (m_connectionName != QDBusConnection::sessionBus().name())
        QDBusConnection::disconnectFromBus(m_connectionName);
    m_connectionName = name;
    return true;
}

} // namespace pastiva
