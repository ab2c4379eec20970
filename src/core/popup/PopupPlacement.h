#pragma once

#include "core/settings/PopupPosition.h"
#include "platform/Screens.h"

#include <QSizeF>

#include <optional>

namespace pastiva {

class Defaults;
class ScreenCoordinates;

// Where the popup opens. The rules work in the model's coordinates (origin at
// the bottom-left of the primary screen, y up; see ScreenCoordinates): an
// origin is a panel's bottom-left corner. topLeft() gives the same place in
// the desktop's coordinates, for the window. Whatever a position needs and
// cannot get (no tray icon area, no screen, no front window) places the panel
// at the pointer instead. frame() then keeps the whole panel inside the
// visible frame of the screen that position is on: the origin rule alone lets
// a panel at the pointer near an edge run off it. Main thread only.
class PopupPlacement {
public:
    PopupPlacement(const Defaults &defaults, const Screens &screens);

    // `statusBarButton` is the tray icon's area in the desktop's coordinates,
    // when the tray tells it.
    QPointF origin(PopupPosition position, const QSizeF &size, const std::optional<QRectF> &statusBarButton) const;
    // The panel's geometry on the desktop: at the origin of `position`, moved
    // up or left as far as needed to lie inside the visible frame of the
    // screen that position is on, and no larger than that frame.
    QRectF frame(PopupPosition position, const QSizeF &size, const std::optional<QRectF> &statusBarButton) const;
    QPointF topLeft(PopupPosition position, const QSizeF &size, const std::optional<QRectF> &statusBarButton) const
    {
        return frame(position, size, statusBarButton).topLeft();
    }
    // `desktopFrame` (a panel that changes size where it is) kept inside the
    // visible frame of the screen holding its centre.
    QRectF fitted(const QRectF &desktopFrame) const;
    // `desktopFrame` inside `visibleFrame`, both on the desktop.
    static QRectF keptInside(const QRectF &desktopFrame, const QRectF &visibleFrame);

    // The screen the popupScreen setting names: the n-th screen (from 1), or
    // the main screen for 0 and for a screen that is not connected.
    std::optional<ScreenGeometry> screenForPopup() const;
    // The front application's window, none without screens.
    std::optional<QRectF> frontWindowFrame() const;

    // Where a panel's frame sits in a screen's visible frame, as the
    // windowPosition setting keeps it: its horizontal centre and its top edge
    // as fractions of the visible frame. The inverse of lastPosition.
    static QPointF relativePosition(const QRectF &frame, const QRectF &visibleFrame);

private:
    // The desktop point whose screen the panel at `position` belongs on.
    QPointF anchor(PopupPosition position, const std::optional<QRectF> &statusBarButton) const;
    std::optional<ScreenGeometry> screenAt(const QPointF &desktopPoint) const;
    std::optional<QPointF> belowStatusItem(
        const ScreenCoordinates &coordinates, const QSizeF &size, const std::optional<QRectF> &statusBarButton) const;
    std::optional<QPointF> atLastPosition(const QSizeF &size) const;

    const Defaults &m_defaults;
    const Screens &m_screens;
};

} // namespace pastiva
