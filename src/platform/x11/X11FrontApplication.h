#pragma once

#include "platform/FrontApplication.h"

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

private:
    WindowFocus &m_focus;
    const freedesktop::DesktopEntries &m_entries;
    std::unique_ptr<WindowConnection> m_connection;
};

} // namespace pastiva::x11
