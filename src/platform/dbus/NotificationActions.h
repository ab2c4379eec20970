#pragma once

#include "platform/NotificationService.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

namespace pastiva::dbus {

// The actions of our notifications still on screen: the server's
// ActionInvoked signal calls the one chosen, NotificationClosed forgets it.
// Both signals go to every client of the server, so only ids we posted count.
class NotificationActions final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotificationActions)

public:
    explicit NotificationActions(QDBusConnection bus, QObject *parent = nullptr);

    void add(uint id, NotificationService::ActionCallback callback);

private slots:
    // The server's signals, which QtDBus can only deliver to a slot by name.
    void actionInvoked(uint id, const QString &key);
    void notificationClosed(uint id, uint reason);

private:
    QHash<uint, NotificationService::ActionCallback> m_callbacks;
};

} // namespace pastiva::dbus
