#pragma once

#include "platform/NotificationService.h"

#include <QHash>
#include <QList>
#include <QObject>

namespace pastiva {

// A notification server in memory. Answers come later, from the event loop, as
// a real server's do: a test runs the loop (QCoreApplication::processEvents) to
// receive them. Delivered notifications play their sound on the player given.
class FakeNotificationService final : public NotificationService {
public:
    explicit FakeNotificationService(SoundPlayer *sounds = nullptr);

    void requestAuthorization(AuthorizationCallback callback) override;
    void post(const Notification &notification, DeliveryCallback callback) override;
    void post(const Notification &notification, DeliveryCallback callback, ActionCallback onAction) override;

    // No server: authorisation answers no, and posting fails.
    void setAvailable(bool available) { m_available = available; }
    // The next post fails with `error`, as a server that refuses it.
    void failNextPost(const QString &error) { m_nextError = error; }

    int authorizationRequests() const { return m_authorizationRequests; }
    // Every notification the server took, in order.
    const QList<Notification> &delivered() const { return m_delivered; }
    // The user chooses the action `key` of the delivered notification `index`;
    // answers whether it had a callback still waiting.
    bool chooseAction(qsizetype index, const QString &key);

private:
    SoundPlayer *m_sounds;
    bool m_available = true;
    std::optional<QString> m_nextError;
    int m_authorizationRequests = 0;
    QList<Notification> m_delivered;
    QHash<qsizetype, ActionCallback> m_actions; // by index in m_delivered
    QObject m_context; // answers queued on it are dropped with the fake
};

} // namespace pastiva
