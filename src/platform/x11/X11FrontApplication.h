#pragma once

#include "platform/FrontApplication.h"
#include "platform/x11/WindowApplication.h"

#include <xcb/xcb.h>

#include <memory>

namespace pastiva {
class WindowFocus;
}

namespace pastiva::freedesktop {
class DesktopEntries;
}

namespace pastiva::x11 {

class WindowConnection;

// The application of the window the user works in (which `focus` tells, so
// that our own windows never count), named by its desktop entry.
class X11FrontApplication final : public FrontApplication {
public:
    X11FrontApplication(WindowFocus &focus, const freedesktop::DesktopEntries &entries);
    ~X11FrontApplication() override;
    X11FrontApplication(const X11FrontApplication &) = delete;
    X11FrontApplication &operator=(const X11FrontApplication &) = delete;

    std::optional<ApplicationInfo> current() const override;

    // current() in its steps, for a caller that keeps what the X server said
    // for as long as the server reports no change: the window in front (a
    // few round trips), what it says about its application (one), and the
    // application that names (none: desktop entries are on disk).
    std::optional<xcb_window_t> frontWindow() const;
    std::optional<WindowHints> hints(xcb_window_t window) const;
    ApplicationInfo application(const WindowHints &hints) const;

private:
    WindowFocus &m_focus;
    const freedesktop::DesktopEntries &m_entries;
    std::unique_ptr<WindowConnection> m_connection;
};

} // namespace pastiva::x11
