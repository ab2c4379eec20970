#pragma once

#include "platform/Screens.h"

#include <QSizeF>

namespace pastiva {

// The popup's placement rules are stated with the origin at the bottom-left
// corner of the primary screen and y growing upwards; Qt puts it at the
// top-left of the virtual desktop with y growing downwards. This turns one
// into the other by flipping y about the primary screen's bottom edge; x is
// the same in both. Rectangles keep their (x, y) as the corner nearest the
// origin: the bottom-left corner in the model, the top-left one in Qt.
class ScreenCoordinates {
public:
    // About the bottom edge of the first of `screens`, or about 0 without one:
    // the rules only compare positions, so any fixed edge keeps them right.
    explicit ScreenCoordinates(const QList<ScreenGeometry> &screens);

    QPointF toModel(const QPointF &desktopPoint) const { return flipped(desktopPoint); }
    QRectF toModel(const QRectF &desktopRect) const { return flipped(desktopRect); }
    ScreenGeometry toModel(const ScreenGeometry &screen) const;
    QPointF toDesktop(const QPointF &modelPoint) const { return flipped(modelPoint); }
    QRectF toDesktop(const QRectF &modelRect) const { return flipped(modelRect); }

private:
    QPointF flipped(const QPointF &point) const { return {point.x(), m_axis - point.y()}; }
    QRectF flipped(const QRectF &rect) const
    {
        return {rect.x(), m_axis - rect.y() - rect.height(), rect.width(), rect.height()};
    }

    double m_axis = 0;
};

} // namespace pastiva
