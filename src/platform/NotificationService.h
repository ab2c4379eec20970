#pragma once

#include "platform/SoundPlayer.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace pastiva {

// A button of a notification: `key` names it to the program, the user reads `label`.
struct NotificationAction {
    QString key;
    QString label;

    friend bool operator==(const NotificationAction &, const NotificationAction &) = default;
};

struct Notification {
    // The freedesktop urgency levels, in their order on the bus.
    enum class Urgency { low, normal, critical };

    QString summary;
    QString body;
    QString iconName; // a themed icon name; empty for the server's default
    std::optional<Sound> sound; // played once the server has taken the notification
    Urgency urgency = Urgency::normal;
    // Shown and gone: the server keeps no copy in its history.
    bool transient = false;
    QList<NotificationAction> actions = {}; // shown where the server shows actions

    friend bool operator==(const Notification &, const Notification &) = default;
};

// The desktop's notification service. Both calls return at once; their
// callbacks run later, on the thread that made the call (the main thread).
class NotificationService {
public:
    // Whether notifications can be shown now.
    using AuthorizationCallback = std::function<void(bool authorized)>;
    // Called once per notification: no error when the server took it, else the
    // reason, in words for the log.
    using DeliveryCallback = std::function<void(const std::optional<QString> &error)>;

    virtual ~NotificationService() = default;

    // Authorised means a notification server is there and answers. Without one
    // the answer is simply no; that is no error.
    virtual void requestAuthorization(AuthorizationCallback callback) = 0;

    // Called with the key of the action the user chose, at most once, on the
    // main thread; never when the notification closes without a choice.
    using ActionCallback = std::function<void(const QString &key)>;

    // Shows `notification` and then plays its sound, unless delivery failed.
    virtual void post(const Notification &notification, DeliveryCallback callback) = 0;
    // As post(), and tells of the action chosen. A service that shows no
    // actions posts the notification without them.
    virtual void post(const Notification &notification, DeliveryCallback callback, ActionCallback onAction)
    {
        (void)onAction;
        post(notification, std::move(callback));
    }
};

} // namespace pastiva
