/*
 * Shrinks an image to fit a target box, keeping its proportions and never enlarging it.
 */
#include "core/extensions/ImageResizing.h"

#include <algorithm>

namespace pastiva {

QImage resized(const QImage &image, const QSizeF &target)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return image;
    const double ratio = std::min(target.width() / image.width(), target.height() / image.height());
    if (ratio >= 1.0 || ratio <= 0.0)
        return image;
    // A 1000x2 image in a 100x100 box has ratio 0.1; its height of 0.2 rounds to 0, so it is
    // raised to 1.
    const QSize size(std::max(1, qRound(image.width() * ratio)), std::max(1, qRound(image.height() * ratio)));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace pastiva
