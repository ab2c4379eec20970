/*
 * Tracks which window the user works in and hands the focus back to it, over one X connection made
 * at construction. frontWindow() remembers the last active window that was not ours, so a call
 * made while one of our own is active still yields the window to go back to. activate() reports
 * only that the server took the request; waitUntilActive() then polls until the change shows. Both
 * use managerSupportsActivation() to choose between the window manager's protocol and the plain
 * input focus. m_mutex guards the own and remembered windows, m_timeMutex the window and event
 * loop of serverTime().
 */
#include "platform/x11/X11WindowFocus.h"

#include "platform/freedesktop/DesktopEntries.h"
#include "platform/x11/WindowApplication.h"
#include "platform/x11/WindowConnection.h"

#include <QDeadlineTimer>
#include <QThread>

#include <poll.h>
#include <unistd.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pastiva::x11 {

namespace {

// Source indication "pager": the request comes on the user's behalf, so window
// managers grant it without their focus-stealing prevention.
constexpr quint32 sourcePager = 2;
constexpr auto pollInterval = 5; // ms

QByteArray localHostName()
{
    char name[256] = {};
    // One byte less than the zeroed buffer holds, so the name ends in a zero even if gethostname()
    // cuts it short without one.
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return QByteArray(name);
}

} // namespace

X11WindowFocus::X11WindowFocus(const freedesktop::DesktopEntries &entries)
    : m_entries(entries)
    , m_connection(std::make_unique<WindowConnection>())
    , m_hostName(localHostName())
{
}

X11WindowFocus::~X11WindowFocus() = default;

bool X11WindowFocus::isConnected() const
{
    return m_connection->isValid();
}

std::optional<WindowId> X11WindowFocus::activeWindow() const
{
    if (!m_connection->isValid())
        return std::nullopt;
    const auto active = m_connection->property32(m_connection->root(), m_connection->atom("_NET_ACTIVE_WINDOW"));
    // A window manager may publish None when nothing is active; that counts as no window, not as
    // an id.
    if (!active || *active == XCB_NONE)
        return std::nullopt;
    return *active;
}

bool X11WindowFocus::isOwn(WindowId window) const
{
    {
        // Held for the lookup only: the property requests below wait for the server and must not
        // keep other threads from the set.
        QMutexLocker locker(&m_mutex);
        if (m_ownWindows.contains(window))
            return true;
    }
    const auto pid = m_connection->property32(window, m_connection->atom("_NET_WM_PID"));
    if (!pid || qint64(*pid) != qint64(::getpid()))
        return false;
    // A process id means something only on the host that set it.
    QByteArray machine = m_connection->property(window, XCB_ATOM_WM_CLIENT_MACHINE).value_or(QByteArray());
    // The property may carry its terminating zero, and QByteArray compares lengths too: "host\0"
    // would not equal "host".
    while (machine.endsWith('\0'))
        machine.chop(1);
    // Without a host name the matching process id alone decides.
    return machine.isEmpty() || machine == m_hostName;
}

std::optional<WindowId> X11WindowFocus::frontWindow()
{
    const auto active = activeWindow();
    if (!active)
        return std::nullopt;
    // Called before m_mutex is taken, because isOwn() locks it itself and a QMutex is not
    // recursive.
    if (!isOwn(*active)) {
        QMutexLocker locker(&m_mutex);
        m_lastForeignWindow = active;
        return active;
    }
    QMutexLocker locker(&m_mutex);
    // The remembered window may have closed since; it is forgotten so that no caller gets the id
    // of a window that is gone.
    if (m_lastForeignWindow && !m_connection->windowExists(*m_lastForeignWindow))
        m_lastForeignWindow.reset();
    return m_lastForeignWindow;
}

void X11WindowFocus::addOwnWindow(WindowId window)
{
    QMutexLocker locker(&m_mutex);
    m_ownWindows.insert(window);
}

bool X11WindowFocus::managerSupportsActivation() const
{
    return m_connection->propertyList32(m_connection->root(), m_connection->atom("_NET_SUPPORTED"))
        .contains(m_connection->atom("_NET_ACTIVE_WINDOW"));
}

quint32 X11WindowFocus::serverTime()
{
    // Held through the whole wait: the loop below drops events that do not match, so two threads
    // in it could discard each other's answer.
    QMutexLocker locker(&m_timeMutex);
    xcb_connection_t *connection = m_connection->get();
    if (m_timeWindow == 0) {
        // Made on the first call and reused by later ones.
        m_timeWindow = xcb_generate_id(connection);
        const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_timeWindow, m_connection->root(), -1, -1, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    }
    // Appending nothing to a property changes nothing but still reports the time.
    const xcb_atom_t atom = m_connection->atom("_PASTIVA_TIMESTAMP");
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, m_timeWindow, atom, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
    const QDeadlineTimer deadline(1000);
    while (!deadline.hasExpired() && xcb_connection_has_error(connection) == 0) {
        while (const XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
            // The top bit marks an event sent by another client; without the mask such a
            // PropertyNotify, 28 + 128 = 156, would not compare equal to 28.
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
            if (notify->window == m_timeWindow && notify->atom == atom)
                return notify->time;
        }
        // Short slices: another thread's reply may have pulled our event off the socket.
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&descriptor, 1, pollInterval);
    }
    // After a second without an answer, or on a broken connection, callers get the protocol's
    // "now" in place of a real time.
    return XCB_CURRENT_TIME;
}

bool X11WindowFocus::activate(WindowId window)
{
    if (!m_connection->isValid() || window == XCB_NONE)
        return false;
    xcb_connection_t *connection = m_connection->get();
    const quint32 time = serverTime();
    if (!managerSupportsActivation()) {
        // The server ignores a focus request older than the last focus change, hence the fresh
        // time. It refuses a window that is not viewable, which the check reports as an error.
        const auto cookie = xcb_set_input_focus_checked(connection, XCB_INPUT_FOCUS_PARENT, window, time);
        return XcbReply<xcb_generic_error_t>(xcb_request_check(connection, cookie)) == nullptr;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_connection->atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = sourcePager;
    message.data.data32[1] = time;
    message.data.data32[2] = activeWindow().value_or(XCB_NONE);
    // Sent to the root window with the masks that window managers listen on. Success here means
    // the server accepted the event, not that the window became active.
    const auto cookie = xcb_send_event_checked(connection, 0, m_connection->root(),
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&message));
    return XcbReply<xcb_generic_error_t>(xcb_request_check(connection, cookie)) == nullptr;
}

bool X11WindowFocus::waitUntilActive(WindowId window, std::chrono::milliseconds timeout)
{
    if (!m_connection->isValid())
        return false;
    // Asked once, so the whole wait applies the same test.
    const bool managed = managerSupportsActivation();
    const auto isActive = [&] { return managed ? activeWindow() == window : hasKeyboard(window); };
    const QDeadlineTimer deadline(timeout);
    // Window managers set the property when they are done; we look for it.
    for (;;) {
        // Looked at before the deadline, so a timeout of zero still gets one look.
        if (isActive())
            return true;
        if (deadline.hasExpired())
            return false;
        // Cut to the time left: with 3 ms to go it sleeps 3, not 5.
        QThread::msleep(std::min<qint64>(pollInterval, deadline.remainingTime()));
    }
}

bool X11WindowFocus::hasKeyboard(WindowId window)
{
    if (!m_connection->isValid())
        return false;
    xcb_connection_t *connection = m_connection->get();
    const XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    // Only the window itself counts; focus on one of its child windows gives false.
    return focus && focus->focus == window;
}

void X11WindowFocus::keepOutOfTaskbars(WindowId window)
{
    xcb_connection_t *connection = m_connection->get();
    if (!connection || window == 0)
        return;
    const xcb_atom_t states[]
        = {m_connection->atom("_NET_WM_STATE_SKIP_TASKBAR"), m_connection->atom("_NET_WM_STATE_SKIP_PAGER")};
    const xcb_atom_t state = m_connection->atom("_NET_WM_STATE");
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    // A window whose attributes cannot be read is handled as unmapped. One that is mapped under an
    // unmapped parent is not XCB_MAP_STATE_UNMAPPED and goes through the window manager.
    if (!attributes || attributes->map_state == XCB_MAP_STATE_UNMAPPED) {
        // Replaces the whole list, so states set on the window before are gone.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, 2, states);
    } else {
        // A window it manages: the window manager owns its state, and may
        // have dropped the property when it saw the window hidden a moment
        // before; it is asked instead (EWMH, _NET_WM_STATE).
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = state;
        message.data.data32[0] = 1; // _NET_WM_STATE_ADD
        message.data.data32[1] = states[0];
        message.data.data32[2] = states[1];
        message.data.data32[3] = 1; // an ordinary application
        xcb_send_event(connection, 0, m_connection->root(),
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&message));
    }
    // Neither branch waits for an answer, so without the flush the request could stay in xcb's
    // buffer.
    xcb_flush(connection);
}

PasteTarget X11WindowFocus::pasteTarget(WindowId window) const
{
    const auto hints = WindowHints::read(*m_connection, window);
    return hints ? pasteTargetOf(*hints, m_entries) : PasteTarget::ordinary;
}

} // namespace pastiva::x11
