#pragma once

#include "platform/Compositor.h"

#include <memory>

namespace pastiva::x11 {

class WindowConnection;

// A compositing manager announces itself by owning the selection
// _NET_WM_CM_S<screen> (EWMH, "Compositing Managers"); asked afresh each time,
// as compositors come and go.
class X11Compositor final : public Compositor {
public:
    X11Compositor();
    ~X11Compositor() override;
    X11Compositor(const X11Compositor &) = delete;
    X11Compositor &operator=(const X11Compositor &) = delete;

    bool isCompositing() const override;

private:
    std::unique_ptr<WindowConnection> m_connection;
};

} // namespace pastiva::x11
