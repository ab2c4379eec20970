#include "platform/dbus/StatusNotifierHostPresence.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

#include <utility>

namespace pastiva::dbus {

namespace {

const auto watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const auto watcherPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

StatusNotifierHostPresence::StatusNotifierHostPresence(QDBusConnection bus, QObject *parent)
    : TrayHostPresence(parent)
    , m_bus(std::move(bus))
    , m_watcherName(watcherService, m_bus,
          QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration)
{
    connect(&m_watcherName, &QDBusServiceWatcher::serviceRegistered, this, &StatusNotifierHostPresence::ask);
    // With the watcher gone its hosts are no more (a panel that restarts
    // registers a new watcher and its host again).
    connect(&m_watcherName, &QDBusServiceWatcher::serviceUnregistered, this, [this] { m_present = false; });
    m_bus.connect(watcherService, watcherPath, watcherService, QStringLiteral("StatusNotifierHostRegistered"), this,
        SLOT(hostRegistered()));
    ask();
}

void StatusNotifierHostPresence::hostRegistered()
{
    ask();
}

void StatusNotifierHostPresence::ask()
{
    // The same question Qt asks before it chooses a StatusNotifierItem.
    auto get = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // Only a watcher already running counts; none is started for us.
    get.setAutoStartService(false);
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(get, 2000), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const auto reply = finished->reply();
        answered(reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool());
    });
}

void StatusNotifierHostPresence::answered(bool present)
{
    const bool appearedNow = present && !m_present;
    m_present = present;
    if (appearedNow)
        emit appeared();
    if (!std::exchange(m_settled, true))
        emit settled();
}

} // namespace pastiva::dbus
