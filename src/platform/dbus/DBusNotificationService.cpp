/*
 * Sends desktop notifications over D-Bus, fitting sound, markup and action buttons to what the
 * server says it supports. A post with no capabilities cached asks for them first; then notify()
 * builds the request, and its reply decides what the delivery callback gets: no value on success,
 * an error text on failure. The cached list is shared by all posts and is dropped when a query or
 * a Notify fails, so the next post asks again.
 */
#include "platform/dbus/DBusNotificationService.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::StringLiterals;

namespace pastiva::dbus {

namespace {

const auto service = u"org.freedesktop.Notifications"_s;
const auto path = u"/org/freedesktop/Notifications"_s;
const auto interface = u"org.freedesktop.Notifications"_s;

QString describe(const QDBusMessage &reply)
{
    return reply.errorName() + u": "_s + reply.errorMessage();
}

} // namespace

// m_actions is built from m_bus because `bus` has been moved from by then; this relies on m_bus
// being declared before m_actions.
DBusNotificationService::DBusNotificationService(SoundPlayer &sounds, QDBusConnection bus)
    : m_sounds(sounds)
    , m_bus(std::move(bus))
    , m_actions(m_bus)
{
}

void DBusNotificationService::call(const QString &method, const QVariantList &arguments, ReplyCallback callback)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // With m_calls as parent, a pending watcher is deleted along with the service, so a late reply
    // cannot run a lambda holding a dangling `this`; its callback is then never called.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), &m_calls);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [callback = std::move(callback)](QDBusPendingCallWatcher *finished) {
            // Deferred, because the watcher is still emitting the signal and owns the connection
            // whose lambda is running.
            finished->deleteLater();
            callback(finished->reply());
        });
}

void DBusNotificationService::askCapabilities(ReplyCallback callback)
{
    call(u"GetCapabilities"_s, {}, [this, callback = std::move(callback)](const QDBusMessage &reply) {
        // An empty list still counts as an answer: the server is there but has no optional
        // features. The member is set before the callback runs, since the callers' lambdas read
        // it.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            m_capabilities = reply.arguments().constFirst().toStringList();
        else
            m_capabilities.reset();
        callback(reply);
    });
}

void DBusNotificationService::requestAuthorization(AuthorizationCallback callback)
{
    // Asks the server even when a list is cached, so the answer reflects its present state.
    askCapabilities(
        [this, callback = std::move(callback)](const QDBusMessage &) { callback(m_capabilities.has_value()); });
}

void DBusNotificationService::post(const Notification &notification, DeliveryCallback callback)
{
    post(notification, std::move(callback), {});
}

void DBusNotificationService::post(const Notification &notification, DeliveryCallback callback, ActionCallback onAction)
{
    if (m_capabilities) {
        notify(notification, *m_capabilities, std::move(callback), std::move(onAction));
        return;
    }
    // The notification is captured by value, as the caller's reference may be gone when the reply
    // arrives.
    askCapabilities([this, notification, callback = std::move(callback), onAction = std::move(onAction)](
                        const QDBusMessage &reply) {
        if (m_capabilities)
            notify(notification, *m_capabilities, callback, onAction);
        else
            callback(describe(reply));
    });
}

void DBusNotificationService::notify(const Notification &notification, const QStringList &capabilities,
    DeliveryCallback callback, ActionCallback onAction)
{
    // Lets desktops apply their per-application notification settings.
    QVariantMap hints{{u"desktop-entry"_s, u"com.norvell.Pastiva"_s},
        {u"urgency"_s, QVariant::fromValue(uchar(notification.urgency))}};
    if (notification.transient)
        hints.insert(u"transient"_s, true);
    // What is left for us to play: reset only once the server has been given a file, so a sound
    // whose file cannot be written is still played here.
    std::optional<Sound> ourSound = notification.sound;
    if (notification.sound && capabilities.contains("sound"_L1)) {
        const QString file = m_sounds.fileName(*notification.sound);
        if (!file.isEmpty()) {
            hints.insert(u"sound-file"_s, file);
            ourSound.reset();
        }
    }
    // A server with body markup reads the body as a subset of HTML: a copied
    // "<i>" would turn italic, and a lone "<" or "&" breaks the whole body.
    const QString body
        = capabilities.contains("body-markup"_L1) ? notification.body.toHtmlEscaped() : notification.body;
    // Pairs of key and label; a server without actions would show none of
    // them, or show them as text.
    QStringList actions;
    if (onAction && capabilities.contains("actions"_L1)) {
        for (const auto &action : notification.actions)
            actions << action.key << action.label;
    }
    // Without buttons no ActionInvoked can be expected, so no callback is registered.
    if (actions.isEmpty())
        onAction = {};
    // 0 replaces no earlier notification; -1 leaves the expiry time to the server.
    const QVariantList arguments{
        u"Pastiva"_s, 0u, notification.iconName, notification.summary, body, actions, hints, -1};
    call(u"Notify"_s, arguments,
        [this, ourSound, callback = std::move(callback), onAction = std::move(onAction)](const QDBusMessage &reply) {
            if (reply.type() != QDBusMessage::ReplyMessage) {
                m_capabilities.reset(); // the server may have gone or changed: ask again next time
                callback(describe(reply));
                return;
            }
            // The reply's first argument is the id that the server's later signals carry.
            if (onAction && !reply.arguments().isEmpty())
                m_actions.add(reply.arguments().constFirst().toUInt(), onAction);
            if (ourSound)
                m_sounds.play(*ourSound);
            callback(std::nullopt);
        });
}

} // namespace pastiva::dbus
