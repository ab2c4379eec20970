/*
 * Works out where a window, or failing that another window of its process, is visible on the
 * screen. shown() first filters by map state, desktop and window type, then adds the frame's
 * margins to the client area. ofApplication() applies it to the window itself and then to its
 * process's other windows from the top of the stack down. Nothing is cached: each question goes to
 * the server anew, so a window may vanish between two of them, and a failed reply then counts as
 * not shown.
 */
#include "platform/x11/WindowFrame.h"

#include "platform/x11/WindowConnection.h"

#include <QByteArray>
#include <QMargins>

namespace pastiva::x11::WindowFrame {

namespace {

// _NET_WM_DESKTOP of a window shown on every desktop.
constexpr quint32 allDesktops = 0xffffffff;

// Viewable means that the window and all its ancestors are mapped, so a client inside an unmapped
// frame does not pass.
bool isViewable(const WindowConnection &connection, xcb_window_t window)
{
    xcb_connection_t *c = connection.get();
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool isOnCurrentDesktop(const WindowConnection &connection, xcb_window_t window)
{
    const auto current = connection.property32(connection.root(), connection.atom("_NET_CURRENT_DESKTOP"));
    const auto desktop = connection.property32(window, connection.atom("_NET_WM_DESKTOP"));
    // Without virtual desktops every window is on the one there is.
    return !current || !desktop || *desktop == allDesktops || *desktop == *current;
}

bool isDesktop(const WindowConnection &connection, xcb_window_t window)
{
    return connection.propertyList32(window, connection.atom("_NET_WM_WINDOW_TYPE"))
        .contains(connection.atom("_NET_WM_WINDOW_TYPE_DESKTOP"));
}

std::optional<QRect> clientArea(const WindowConnection &connection, xcb_window_t window)
{
    xcb_connection_t *c = connection.get();
    const XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    // Window managers reparent clients into frames: only the root tells
    // where the client really is.
    const XcbReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, connection.root(), 0, 0), nullptr));
    // Either request fails if the window has gone by then. The geometry's own position is relative
    // to the parent, so just its size is used.
    if (!geometry || !origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

QMargins frameExtents(const WindowConnection &connection, xcb_window_t window)
{
    const auto extents = connection.propertyList32(window, connection.atom("_NET_FRAME_EXTENTS"));
    // Without usable extents the margins are zero and the frame equals the client area.
    if (extents.size() != 4)
        return {};
    // The property lists left, right, top, bottom.
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

// A pid is unique on one host only, and X clients may run on several, so both must match.
struct Process {
    quint32 pid;
    QByteArray machine;
    friend bool operator==(const Process &, const Process &) = default;
};

std::optional<Process> processOf(const WindowConnection &connection, xcb_window_t window)
{
    const auto pid = connection.property32(window, connection.atom("_NET_WM_PID"));
    if (!pid)
        return std::nullopt;
    return Process{*pid, connection.property(window, XCB_ATOM_WM_CLIENT_MACHINE).value_or(QByteArray())};
}

} // namespace

std::optional<QRect> shown(const WindowConnection &connection, xcb_window_t window)
{
    if (!isViewable(connection, window) || !isOnCurrentDesktop(connection, window) || isDesktop(connection, window))
        return std::nullopt;
    const auto area = clientArea(connection, window);
    // With extents 1, 1, 30, 1, a client of 800x600 at (100, 100) gives a frame of 802x631 at (99,
    // 70).
    return area ? std::optional(area->marginsAdded(frameExtents(connection, window))) : std::nullopt;
}

std::optional<QRect> ofApplication(const WindowConnection &connection, xcb_window_t window)
{
    if (const auto frame = shown(connection, window))
        return frame;
    const auto process = processOf(connection, window);
    // Without a pid there is nothing to match other windows by; a window that is already destroyed
    // ends here as well.
    if (!process)
        return std::nullopt;
    // The stacking list runs from bottom to top.
    const auto stacking = connection.propertyList32(connection.root(), connection.atom("_NET_CLIENT_LIST_STACKING"));
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it) {
        // The window itself was tried above. One without a pid compares as none and so differs
        // from process.
        if (*it == window || processOf(connection, *it) != process)
            continue;
        if (const auto frame = shown(connection, *it))
            return frame;
    }
    return std::nullopt;
}

} // namespace pastiva::x11::WindowFrame
