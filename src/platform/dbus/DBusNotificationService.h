#pragma once

#include "platform/NotificationService.h"
#include "platform/dbus/NotificationActions.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

namespace pastiva::dbus {

// Notifications through org.freedesktop.Notifications. A server that says it
// plays sounds ("sound" capability) is given the sound file with the
// notification, so that its do-not-disturb mode covers the sound too; for the
// others we play it ourselves once the server has taken the notification.
// Main thread only; every call is asynchronous.
class DBusNotificationService final : public NotificationService {
public:
    explicit DBusNotificationService(SoundPlayer &sounds, QDBusConnection bus = QDBusConnection::sessionBus());
    DBusNotificationService(const DBusNotificationService &) = delete;
    DBusNotificationService &operator=(const DBusNotificationService &) = delete;

    void requestAuthorization(AuthorizationCallback callback) override;
    void post(const Notification &notification, DeliveryCallback callback) override;
    void post(const Notification &notification, DeliveryCallback callback, ActionCallback onAction) override;

private:
    using ReplyCallback = std::function<void(const QDBusMessage &reply)>;
    void askCapabilities(ReplyCallback callback);
    void notify(const Notification &notification, const QStringList &capabilities, DeliveryCallback callback,
        ActionCallback onAction);
    void call(const QString &method, const QVariantList &arguments, ReplyCallback callback);

    SoundPlayer &m_sounds;
    QDBusConnection m_bus;
    std::optional<QStringList> m_capabilities; // of the server that answered last
    QObject m_calls; // parent of the pending calls' watchers: none outlives the service
    NotificationActions m_actions;
};

} // namespace pastiva::dbus
