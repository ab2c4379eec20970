/*
 * Paints a placeholder icon from vector shapes, all scaled from the shorter side of the target
 * rectangle. paint() does the drawing, and pixmap() runs it on a transparent pixmap. The engine
 * has no state, so a clone is just a new instance.
 */
#include "platform/DrawnApplicationIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace pastiva {

QIcon DrawnApplicationIcon::icon()
{
    // QIcon takes ownership of the engine.
    return QIcon(new DrawnApplicationIcon);
}

void DrawnApplicationIcon::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State)
{
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    // Centres the square: in a 40 by 24 rectangle the side is 24 and the left offset 8.
    const QRectF square(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
    const qreal stroke = std::max(1.0, side / 14);
    QColor colour(0x80, 0x80, 0x80);
    if (mode == QIcon::Disabled)
        colour.setAlphaF(0.5);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, stroke, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
    // Dash lengths count in pen widths, and the flat caps keep the dashes from growing into the
    // gaps.
    pen.setDashPattern({2.0, 1.5});
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Half the pen's width falls outside the path, so a full stroke of inset keeps the frame
    // within the square.
    const QRectF frame = square.adjusted(stroke, stroke, -stroke, -stroke);
    painter->drawRoundedRect(frame, side * 0.2, side * 0.2);

    // The question mark: a hook over a short stem, then the dot.
    const QPointF centre = square.center();
    const qreal radius = side * 0.15;
    const QRectF hook(centre.x() - radius, centre.y() - side * 0.12 - radius, 2 * radius, 2 * radius);
    QPainterPath mark;
    mark.arcMoveTo(hook, 160);
    // Angles run anticlockwise from three o'clock, so a sweep of -250 from 160 goes clockwise over
    // the top and ends at -90, the bottom of the hook, where the stem starts.
    mark.arcTo(hook, 160, -250);
    mark.lineTo(centre.x(), centre.y() + side * 0.1);
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::RoundCap);
    // The painter keeps its own copy of the pen, so the changed one has to be set again.
    painter->setPen(pen);
    painter->drawPath(mark);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawEllipse(QPointF(centre.x(), centre.y() + side * 0.24), stroke * 0.8, stroke * 0.8);
    painter->restore();
}

QPixmap DrawnApplicationIcon::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    // The default leaves the pixmap's first contents under the drawing.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
}

QIconEngine *DrawnApplicationIcon::clone() const
{
    return new DrawnApplicationIcon;
}

QString DrawnApplicationIcon::key() const
{
    return QStringLiteral("DrawnApplicationIcon");
}

} // namespace pastiva
