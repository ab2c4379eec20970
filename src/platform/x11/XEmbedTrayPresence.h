#pragma once

#include "platform/TrayHostPresence.h"

#include <xcb/xcb.h>

#include <memory>

class QSocketNotifier;

namespace pastiva::x11 {

class WindowConnection;

// An XEmbed tray owns the selection _NET_SYSTEM_TRAY_S<screen> and announces
// itself with a MANAGER message to the root window (freedesktop.org's system
// tray protocol); a tray that quits destroys the window that owned it. Both
// are followed as they come: settled when made.
class XEmbedTrayPresence final : public TrayHostPresence {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(XEmbedTrayPresence)

public:
    explicit XEmbedTrayPresence(QObject *parent = nullptr);
    ~XEmbedTrayPresence() override;

    bool isPresent() const override { return m_owner != XCB_WINDOW_NONE; }
    bool isSettled() const override { return true; }

private:
    void readEvents();
    bool changesOwner(const xcb_generic_event_t &event) const;
    xcb_window_t askOwner() const;
    void followOwner();

    std::unique_ptr<WindowConnection> m_connection;
    xcb_atom_t m_trayAtom = XCB_ATOM_NONE;
    xcb_atom_t m_managerAtom = XCB_ATOM_NONE;
    xcb_window_t m_owner = XCB_WINDOW_NONE; // the tray's window, watched for its end
    std::unique_ptr<QSocketNotifier> m_events;
};

} // namespace pastiva::x11
