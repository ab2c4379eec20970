/*
 * Draws two small symbols into transparent pixmaps at the caller's colour, opacity and pixel
 * ratio. Both go through drawn(), which prepares the pixmap and the painter and then runs the
 * drawing callback, so the shapes are given in logical coordinates from 0 to 11.
 */
#include "ui/popup/PopupIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace pastiva::PopupIcons {

namespace {

constexpr int side = 11;

QPixmap drawn(double devicePixelRatio, const std::function<void(QPainter &)> &draw)
{
    // Allocated in device pixels: a ratio of 2 gives 22 by 22, and setting the ratio next lets the
    // callbacks still draw in 11 by 11.
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(opacity);
    return color;
}

} // namespace

QPixmap magnifier(const QColor &color, double opacity, double devicePixelRatio)
{
    return drawn(devicePixelRatio, [&](QPainter &painter) {
        painter.setPen(QPen(withOpacity(color, opacity), 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawEllipse(QRectF(1, 1, 6.5, 6.5));
        painter.drawLine(QPointF(6.8, 6.8), QPointF(10, 10));
    });
}

QPixmap clear(const QColor &color, double opacity, double devicePixelRatio)
{
    return drawn(devicePixelRatio, [&](QPainter &painter) {
        // A filled circle with the cross cut out of it.
        QPainterPath circle;
        circle.addEllipse(QRectF(0, 0, side, side));
        // Subtraction works on areas, so the two lines are first turned into an outline 1.4 wide.
        QPainterPathStroker stroker;
        stroker.setWidth(1.4);
        stroker.setCapStyle(Qt::RoundCap);
        QPainterPath cross;
        cross.moveTo(3.5, 3.5);
        cross.lineTo(7.5, 7.5);
        cross.moveTo(7.5, 3.5);
        cross.lineTo(3.5, 7.5);
        // Half the requested opacity: 0.9 is filled at 0.45.
        painter.fillPath(circle.subtracted(stroker.createStroke(cross)), withOpacity(color, opacity * 0.5));
    });
}

} // namespace pastiva::PopupIcons
