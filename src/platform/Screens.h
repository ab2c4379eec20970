#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

namespace pastiva {

// A screen's whole area, and the part that panels and docks leave free.
struct ScreenGeometry {
    QRectF frame;
    QRectF visibleFrame;

    friend bool operator==(const ScreenGeometry &, const ScreenGeometry &) = default;
};

// The screens, the pointer and the window the user works in, where the popup
// may open. Everything is in the desktop's coordinates as Qt gives them: the
// origin at the top-left of the virtual desktop, y growing downwards, in
// device-independent pixels. Main thread only.
class Screens {
public:
    virtual ~Screens() = default;

    // In the platform's order, the primary screen first; empty when none is
    // connected.
    virtual QList<ScreenGeometry> screens() const = 0;
    // The active screen: the one showing our window that has the keyboard,
    // otherwise the one holding the pointer. None when no screen holds it.
    virtual std::optional<ScreenGeometry> mainScreen() const = 0;
    virtual QPointF pointerPosition() const = 0;
    // The frame, decorations included, of the front application's frontmost
    // window on the current desktop; none when it has no window shown there.
    virtual std::optional<QRectF> frontWindowFrame() const = 0;
};

} // namespace pastiva
