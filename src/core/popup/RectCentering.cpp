/*
 * Centres by halving the leftover space, which is negative when `size` exceeds `rect`.
 */
#include "core/popup/RectCentering.h"

namespace pastiva {

QRectF centered(const QSizeF &size, const QRectF &rect)
{
    return {rect.x() + (rect.width() - size.width()) / 2 + 1, rect.y() + (rect.height() - size.height()) / 2 + 1,
        size.width(), size.height()};
}

} // namespace pastiva
