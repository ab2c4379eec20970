#pragma once

#include <QRect>

#include <xcb/xcb.h>

#include <optional>

namespace pastiva::x11 {

class WindowConnection;

// Where windows are on the screen, as the window manager arranges them, in
// the root window's pixels.
namespace WindowFrame {

// The window's frame, decorations included (_NET_FRAME_EXTENTS); none unless
// the window is shown on the current desktop, and for the desktop itself.
std::optional<QRect> shown(const WindowConnection &connection, xcb_window_t window);

// The frame of `window`, or when it is not shown, of the topmost shown window
// of the same process (by _NET_WM_PID on the same host).
std::optional<QRect> ofApplication(const WindowConnection &connection, xcb_window_t window);

} // namespace WindowFrame

} // namespace pastiva::x11
