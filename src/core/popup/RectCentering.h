#pragma once

#include <QRectF>
#include <QSizeF>

namespace pastiva {

// A rectangle of `size` centred in `rect`, then moved one point towards
// larger x and y, in coordinates whose origin is the bottom-left corner (one
// point right and up).
QRectF centered(const QSizeF &size, const QRectF &rect);

} // namespace pastiva
