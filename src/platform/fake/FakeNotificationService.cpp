/*
 * Queues every answer on m_context, so no callback runs inside the call that asked for it.
 * Availability and the scripted error are read at the call; delivery, sound and keeping the action
 * callback wait until the event loop runs the queued lambda.
 */
#include "platform/fake/FakeNotificationService.h"

#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace pastiva {

FakeNotificationService::FakeNotificationService(SoundPlayer *sounds)
    : m_sounds(sounds)
{
}

void FakeNotificationService::requestAuthorization(AuthorizationCallback callback)
{
    ++m_authorizationRequests;
    QMetaObject::invokeMethod(
        &m_context, [callback = std::move(callback), available = m_available] { callback(available); },
        Qt::QueuedConnection);
}

void FakeNotificationService::post(const Notification &notification, DeliveryCallback callback)
{
    post(notification, std::move(callback), {});
}

void FakeNotificationService::post(const Notification &notification, DeliveryCallback callback, ActionCallback onAction)
{
    std::optional<QString> error = m_nextError;
    // The scripted error is spent by this post even when the missing server's error replaces it
    // below.
    m_nextError.reset();
    if (!m_available)
        error = u"org.freedesktop.DBus.Error.ServiceUnknown: no notification server"_s;
    QMetaObject::invokeMethod(
        &m_context,
        [this, notification, error, callback = std::move(callback), onAction = std::move(onAction)] {
            if (!error) {
                // The size before the append is the index this notification gets: 0 for the first.
                if (onAction && !notification.actions.isEmpty())
                    m_actions.insert(m_delivered.size(), onAction);
                m_delivered.append(notification);
                if (m_sounds && notification.sound)
                    m_sounds->play(*notification.sound);
            }
            callback(error);
        },
        Qt::QueuedConnection);
}

bool FakeNotificationService::chooseAction(qsizetype index, const QString &key)
{
    // Taking the callback out makes a second choice at the same index answer false.
    const auto callback = m_actions.take(index);
    if (!callback)
        return false;
    callback(key);
    return true;
}

} // namespace pastiva
