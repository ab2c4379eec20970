/*
 * Turns a popup position into a panel rectangle on the desktop. origin() finds the panel's
 * bottom-left corner with y growing upwards; a helper that lacks what it needs returns nothing,
 * which leads to the pointer. frame() flips that corner back to desktop coordinates, takes from
 * anchor() a point on the intended screen and clamps the panel to that screen's visible frame.
 * anchor() repeats the cases of origin(), so the two must change together. No geometry is stored
 * here: screens, pointer and settings are read again when needed.
 */
#include "core/popup/PopupPlacement.h"

#include "core/popup/RectCentering.h"
#include "core/popup/ScreenCoordinates.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

#include <algorithm>

namespace pastiva {

namespace {

// Edges in the model's coordinates, where y grows upwards.
double minY(const QRectF &rect)
{
    return rect.y();
}
// The upper edge in the model. QRectF::bottom() gives the same number, but its name assumes y
// growing downwards.
double maxY(const QRectF &rect)
{
    return rect.y() + rect.height();
}
double maxX(const QRectF &rect)
{
    return rect.x() + rect.width();
}

QPointF originOf(const QRectF &rect)
{
    return {rect.x(), rect.y()};
}

} // namespace

PopupPlacement::PopupPlacement(const Defaults &defaults, const Screens &screens)
    : m_defaults(defaults)
    , m_screens(screens)
{
}

QPointF PopupPlacement::origin(
    PopupPosition position, const QSizeF &size, const std::optional<QRectF> &statusBarButton) const
{
    const ScreenCoordinates coordinates(m_screens.screens());
    std::optional<QPointF> placed;
    switch (position) {
    // Leaves `placed` empty, so the pointer rule at the end applies, as it does when a helper
    // finds nothing.
    case PopupPosition::cursor:
        break;
    case PopupPosition::statusItem:
        placed = belowStatusItem(coordinates, size, statusBarButton);
        break;
    case PopupPosition::window:
        if (const auto frame = frontWindowFrame())
            placed = originOf(centered(size, *frame));
        break;
    case PopupPosition::center:
        if (const auto screen = screenForPopup())
            placed = originOf(centered(size, screen->visibleFrame));
        break;
    case PopupPosition::lastPosition:
        placed = atLastPosition(size);
        break;
    }
    if (placed)
        return *placed;
    // The panel's top-left corner at the pointer.
    const QPointF pointer = coordinates.toModel(m_screens.pointerPosition());
    return {pointer.x(), pointer.y() - size.height()};
}

QRectF PopupPlacement::frame(
    PopupPosition position, const QSizeF &size, const std::optional<QRectF> &statusBarButton) const
{
    const ScreenCoordinates coordinates(m_screens.screens());
    const QRectF placed = coordinates.toDesktop(QRectF(origin(position, size, statusBarButton), size));
    // The screen comes from the anchor and not from the placed rectangle, whose centre may lie on
    // a neighbouring screen when the panel runs over an edge.
    const auto screen = screenAt(anchor(position, statusBarButton));
    return screen ? keptInside(placed, screen->visibleFrame) : placed;
}

QRectF PopupPlacement::fitted(const QRectF &desktopFrame) const
{
    const auto screen = screenAt(desktopFrame.center());
    return screen ? keptInside(desktopFrame, screen->visibleFrame) : desktopFrame;
}

QRectF PopupPlacement::keptInside(const QRectF &desktopFrame, const QRectF &visibleFrame)
{
    // An empty frame would shrink the panel to nothing, so the rectangle is returned as it came.
    if (visibleFrame.isEmpty())
        return desktopFrame;
    // The limits below use this capped size: in a frame from 0 to 1920, a panel 400 wide at x 1800
    // moves to 1520.
    const QSizeF size(
        std::min(desktopFrame.width(), visibleFrame.width()), std::min(desktopFrame.height(), visibleFrame.height()));
    // Moved back from the right and bottom edges first, so that a panel too
    // large for the frame keeps its top-left corner in view.
    const double x = std::max(visibleFrame.left(), std::min(desktopFrame.x(), visibleFrame.right() - size.width()));
    const double y = std::max(visibleFrame.top(), std::min(desktopFrame.y(), visibleFrame.bottom() - size.height()));
    return {QPointF(x, y), size};
}

QPointF PopupPlacement::anchor(PopupPosition position, const std::optional<QRectF> &statusBarButton) const
{
    const ScreenCoordinates coordinates(m_screens.screens());
    switch (position) {
    case PopupPosition::cursor:
        break;
    case PopupPosition::statusItem:
        // The same test as in belowStatusItem(), so that origin and anchor fall back to the
        // pointer together.
        if (statusBarButton && !statusBarButton->isEmpty())
            return statusBarButton->center();
        break;
    case PopupPosition::window:
        // frontWindowFrame() answers in the model's coordinates, while screenAt() compares with
        // desktop frames, hence the conversion back.
        if (const auto window = frontWindowFrame())
            return coordinates.toDesktop(*window).center();
        break;
    case PopupPosition::center:
    case PopupPosition::lastPosition:
        if (const auto screen = screenForPopup())
            return coordinates.toDesktop(screen->visibleFrame).center();
        break;
    }
    return m_screens.pointerPosition();
}

std::optional<ScreenGeometry> PopupPlacement::screenAt(const QPointF &desktopPoint) const
{
    for (const auto &screen : m_screens.screens()) {
        // contains() accepts points on the edge, so a point on the border shared by two screens
        // goes to the one listed first.
        if (screen.frame.contains(desktopPoint))
            return screen;
    }
    // A point outside all frames, such as in a gap between screens of different heights, still
    // gets a screen here.
    if (const auto main = m_screens.mainScreen())
        return main;
    const auto screens = m_screens.screens();
    return screens.isEmpty() ? std::nullopt : std::optional(screens.first());
}

std::optional<QPointF> PopupPlacement::belowStatusItem(
    const ScreenCoordinates &coordinates, const QSizeF &size, const std::optional<QRectF> &statusBarButton) const
{
    if (!statusBarButton || statusBarButton->isEmpty())
        return std::nullopt;
    const QRectF button = coordinates.toModel(*statusBarButton);
    // The tray is on one screen only, not necessarily the one with the pointer.
    const auto screen = screenAt(statusBarButton->center());
    if (!screen)
        return std::nullopt;
    const QRectF frame = coordinates.toModel(screen->frame);
    // Left-aligned with the icon, moved left only as far as the screen's
    // right edge asks.
    double x = button.x();
    // With the screen's right edge at 1920, an icon at x 1800 and a panel 300 wide, x becomes
    // 1620.
    if (x + size.width() > maxX(frame))
        x = maxX(frame) - size.width();
    // Hanging below the icon, unless the panel holding it is at the bottom of
    // the screen: then the popup stands on it.
    const bool trayAtBottom = button.center().y() < frame.center().y();
    // The origin is the panel's bottom edge: standing on the icon it equals the icon's top,
    // hanging below it lies a panel height lower, so an icon bottom at 1056 and a height of 400
    // give 656.
    return QPointF(x, trayAtBottom ? maxY(button) : minY(button) - size.height());
}

std::optional<QPointF> PopupPlacement::atLastPosition(const QSizeF &size) const
{
    const auto screen = screenForPopup();
    if (!screen)
        return std::nullopt;
    // The stored fraction marks the panel's top centre, so half the width and the full height are
    // taken off to reach the bottom-left corner. In a visible frame of 1920 by 1040 at (0, 0),
    // fraction (0.5, 1) puts a 400 by 300 panel at (760, 740).
    const QRectF &visible = screen->visibleFrame;
    const QPointF fraction = m_defaults.value(Keys::windowPosition);
    return QPointF(visible.x() + fraction.x() * visible.width() - size.width() / 2,
        minY(visible) + fraction.y() * visible.height() - size.height());
}

std::optional<ScreenGeometry> PopupPlacement::screenForPopup() const
{
    const auto screens = m_screens.screens();
    const ScreenCoordinates coordinates(screens);
    const int number = m_defaults.value(Keys::popupScreen);
    if (number >= 1 && number <= screens.size())
        return coordinates.toModel(screens[number - 1]);
    const auto main = m_screens.mainScreen();
    return main ? std::optional(coordinates.toModel(*main)) : std::nullopt;
}

std::optional<QRectF> PopupPlacement::frontWindowFrame() const
{
    const auto screens = m_screens.screens();
    if (screens.isEmpty())
        return std::nullopt;
    const auto frame = m_screens.frontWindowFrame();
    return frame ? std::optional(ScreenCoordinates(screens).toModel(*frame)) : std::nullopt;
}

QPointF PopupPlacement::relativePosition(const QRectF &frame, const QRectF &visibleFrame)
{
    // Both rectangles must be in the model's coordinates, where maxY() is the top edge, and
    // `visibleFrame` must have a size to divide by. A 400 by 300 panel at (760, 740) in 1920 by
    // 1040 gives (0.5, 1) again.
    return {(frame.x() + frame.width() / 2 - visibleFrame.x()) / visibleFrame.width(),
        (maxY(frame) - minY(visibleFrame)) / visibleFrame.height()};
}

} // namespace pastiva
