#pragma once

#include "platform/Screens.h"

#include <memory>

namespace pastiva {
class WindowFocus;
}

namespace pastiva::x11 {

class WindowConnection;

// The screens as Qt knows them, and the front window's frame from the window
// manager, scaled to Qt's device-independent pixels. Needs a QGuiApplication.
class X11Screens final : public Screens {
public:
    explicit X11Screens(WindowFocus &focus);
    ~X11Screens() override;
    X11Screens(const X11Screens &) = delete;
    X11Screens &operator=(const X11Screens &) = delete;

    QList<ScreenGeometry> screens() const override;
    std::optional<ScreenGeometry> mainScreen() const override;
    QPointF pointerPosition() const override;
    std::optional<QRectF> frontWindowFrame() const override;

private:
    WindowFocus &m_focus;
    std::unique_ptr<WindowConnection> m_connection;
};

} // namespace pastiva::x11
