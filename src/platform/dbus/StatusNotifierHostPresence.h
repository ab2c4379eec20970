#pragma once

#include "platform/TrayHostPresence.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>

namespace pastiva::dbus {

// A StatusNotifierItem host, as the org.kde.StatusNotifierWatcher on the bus
// tells it: asked when made, again whenever a watcher or a host registers,
// and never waited for, so that a watcher slow to answer holds nothing up;
// none once the watcher's name goes. Settled at the first answer (or
// failure).
class StatusNotifierHostPresence final : public TrayHostPresence {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusNotifierHostPresence)

public:
    explicit StatusNotifierHostPresence(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    bool isPresent() const override { return m_present; }
    bool isSettled() const override { return m_settled; }

private slots:
    // The watcher's own signal, which QtDBus can only deliver to a slot by name.
    void hostRegistered();

private:
    void ask();
    void answered(bool present);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcherName;
    bool m_present = false;
    bool m_settled = false;
};

} // namespace pastiva::dbus
