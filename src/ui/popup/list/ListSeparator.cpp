/*
 * Draws a one-pixel line, inset by 10 at either side, in the palette's text colour at a fifth of
 * its opacity; the height is fixed at 1 + 2 * 3 = 7.
 */
#include "ui/popup/list/ListSeparator.h"

#include <QPainter>

namespace pastiva {

ListSeparator::ListSeparator(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ListSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    auto color = palette().color(QPalette::WindowText);
    color.setAlphaF(0.2f);
    painter.fillRect(QRect(horizontalPadding, verticalPadding, width() - 2 * horizontalPadding, lineWidth), color);
}

} // namespace pastiva
