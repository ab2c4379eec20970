#pragma once

#include <QDBusServiceWatcher>
#include <QObject>

#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

namespace pastiva::tray {

// Whether something can show a tray icon: a StatusNotifierItem host behind
// the org.kde.StatusNotifierWatcher name, or an XEmbed tray owning the
// _NET_SYSTEM_TRAY_S<screen> selection. Qt decides between the two once, at
// the first use of QSystemTrayIcon, so the icon must not be made before one is
// there; this says when one appears. The bus is asked without waiting for
// its answer, so that start-up never waits on a watcher that is slow to
// answer. Main thread only.
class TrayHostWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayHostWatcher)

public:
    explicit TrayHostWatcher(QObject *parent = nullptr);
    ~TrayHostWatcher() override;

    // As far as known: an XEmbed tray at once, a StatusNotifierItem host once
    // the bus has answered.
    bool isHostPresent() const;

signals:
    // Emitted once for each time a host turns up while none was there.
    void hostAppeared();
    // Once, when the bus has answered the first time: isHostPresent() now
    // tells whether a host was there at start.
    void settled();

private slots:
    // The watcher's own signal, which QtDBus can only deliver to a slot by name.
    void statusNotifierHostRegistered();

private:
    void askStatusNotifierHost();
    bool hasXEmbedTray() const;
    void watchXEmbedTray();
    void readXEvents();
    void recheck();

    QDBusServiceWatcher m_statusNotifierWatcher;
    xcb_connection_t *m_connection = nullptr;
    unsigned int m_trayAtom = 0;
    unsigned int m_managerAtom = 0;
    std::unique_ptr<QSocketNotifier> m_xEvents;
    bool m_statusNotifierHost = false;
    bool m_present = false;
    bool m_settled = false;
};

} // namespace pastiva::tray
