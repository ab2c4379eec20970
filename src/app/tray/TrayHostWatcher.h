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
// there; this says when one appears. Main thread only.
class TrayHostWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayHostWatcher)

public:
    explicit TrayHostWatcher(QObject *parent = nullptr);
    ~TrayHostWatcher() override;

    bool isHostPresent() const;

signals:
    // Emitted once for each time a host turns up while none was there.
    void hostAppeared();

private slots:
    // The watcher's own signal, which QtDBus can only deliver to a slot by name.
    void statusNotifierHostRegistered();

private:
    bool hasStatusNotifierHost() const;
    bool hasXEmbedTray() const;
    void watchXEmbedTray();
    void readXEvents();
    void recheck();

    QDBusServiceWatcher m_statusNotifierWatcher;
    xcb_connection_t *m_connection = nullptr;
    unsigned int m_trayAtom = 0;
    unsigned int m_managerAtom = 0;
    std::unique_ptr<QSocketNotifier> m_xEvents;
    bool m_present = false;
};

} // namespace pastiva::tray
