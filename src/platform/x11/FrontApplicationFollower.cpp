#include "platform/x11/FrontApplicationFollower.h"

#include "platform/CaptureTrace.h"
#include "platform/x11/X11Atoms.h"
#include "platform/x11/X11FrontApplication.h"
#include "platform/x11/XcbReply.h"

#include <algorithm>

namespace pastiva::x11 {

FrontApplicationFollower::FrontApplicationFollower(
    xcb_connection_t *connection, X11Atoms &atoms, const X11FrontApplication &front)
    : m_connection(connection)
    , m_front(front)
    , m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
    , m_activeWindow(atoms.atom("_NET_ACTIVE_WINDOW"))
    // What the window-focus and application lookups read from the window.
    , m_windowAtoms{XCB_ATOM_WM_CLASS, atoms.atom("_GTK_APPLICATION_ID"), atoms.atom("_KDE_NET_WM_DESKTOP_FILE"),
          atoms.atom("_NET_WM_PID"), XCB_ATOM_WM_CLIENT_MACHINE}
{
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

void FrontApplicationFollower::notice(const xcb_generic_event_t &event)
{
    switch (event.response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto &notify = reinterpret_cast<const xcb_property_notify_event_t &>(event);
        if (notify.window == m_root && notify.atom == m_activeWindow)
            ++m_activeEvents;
        else if (notify.window == m_followed
            && std::find(m_windowAtoms.begin(), m_windowAtoms.end(), notify.atom) != m_windowAtoms.end())
            ++m_windowEvents;
        return;
    }
    case XCB_DESTROY_NOTIFY:
        // Its id may come back as another window, which we do not follow yet.
        if (reinterpret_cast<const xcb_destroy_notify_event_t &>(event).window == m_followed) {
            m_followed = XCB_WINDOW_NONE;
            ++m_windowEvents;
        }
        return;
    default:
        return;
    }
}

bool FrontApplicationFollower::stale() const
{
    return !m_known || m_known->activeEvents != m_activeEvents || m_known->windowEvents != m_windowEvents;
}

void FrontApplicationFollower::refresh()
{
    // Counted first: what comes while the server is asked is asked again.
    Known known{m_activeEvents, m_windowEvents, m_front.frontWindow(), std::nullopt};
    if (m_known && m_known->hints && m_known->window == known.window && m_known->windowEvents == known.windowEvents) {
        known.hints = m_known->hints;
    } else {
        follow(known.window);
        if (known.window)
            known.hints = m_front.hints(*known.window);
        // Named as active after it was gone (a window manager may leave the
        // property so for a moment): it sends no events, and its id may come
        // back as another program's window, which must then be followed and
        // read anew rather than taken for the one that is gone.
        if (!known.hints)
            m_followed = XCB_WINDOW_NONE;
    }
    m_known = known;
    traceCapture("front application asked");
}

std::optional<ApplicationInfo> FrontApplicationFollower::current()
{
    if (stale())
        refresh();
    if (!m_known->hints)
        return std::nullopt;
    return m_front.application(*m_known->hints);
}

// Events of the window in front from now on; its hints are read only once the
// server has this, so no change between the two goes unseen.
void FrontApplicationFollower::follow(std::optional<xcb_window_t> window)
{
    const xcb_window_t next = window.value_or(XCB_WINDOW_NONE);
    if (next == m_followed)
        return;
    const uint32_t none = 0;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // A window that is gone answers with an error, which nobody waits for.
    if (m_followed != XCB_WINDOW_NONE)
        xcb_change_window_attributes(m_connection, m_followed, XCB_CW_EVENT_MASK, &none);
    m_followed = next;
    if (next == XCB_WINDOW_NONE)
        return;
    xcb_change_window_attributes(m_connection, next, XCB_CW_EVENT_MASK, &mask);
    XcbReply<xcb_get_input_focus_reply_t> done(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

} // namespace pastiva::x11
