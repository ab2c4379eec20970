/*
 * Routes the server's signals to the callback registered under a notification's id. An entry goes
 * with the first action chosen or with the closing, whichever comes first, so a registered
 * callback runs at most once.
 */
#include "platform/dbus/NotificationActions.h"

using namespace Qt::StringLiterals;

namespace pastiva::dbus {

namespace {
const auto service = u"org.freedesktop.Notifications"_s;
const auto path = u"/org/freedesktop/Notifications"_s;
const auto interface = u"org.freedesktop.Notifications"_s;
} // namespace

NotificationActions::NotificationActions(QDBusConnection bus, QObject *parent)
    : QObject(parent)
{
    bus.connect(service, path, interface, u"ActionInvoked"_s, this, SLOT(actionInvoked(uint, QString)));
    bus.connect(service, path, interface, u"NotificationClosed"_s, this, SLOT(notificationClosed(uint, uint)));
}

void NotificationActions::add(uint id, NotificationService::ActionCallback callback)
{
    m_callbacks.insert(id, std::move(callback));
}

void NotificationActions::actionInvoked(uint id, const QString &key)
{
    // Taken out first: the callback may post another notification.
    const auto callback = m_callbacks.take(id);
    // For an id not held, such as another program's notification, take() returns an empty
    // function, which must not be called.
    if (callback)
        callback(key);
}

void NotificationActions::notificationClosed(uint id, uint reason)
{
    (void)reason;
    m_callbacks.remove(id);
}

} // namespace pastiva::dbus
