/*
 * Fits sizes and images into a target, keeping their proportions and never enlarging them.
 */
#include "core/presentation/ImageResizing.h"

#include <algorithm>

namespace pastiva {

QSize resizedSize(const QSize &size, const QSizeF &target)
{
    if (size.width() <= 0 || size.height() <= 0)
        return size;
    // The smaller ratio makes both sides fit: 1000 × 500 into 340 × 40 uses 0.08 and gives 80 ×
    // 40.
    const double ratio = std::min(target.width() / size.width(), target.height() / size.height());
    if (ratio >= 1.0 || ratio <= 0.0)
        return size;
    // Without the minimum of 1, a very thin image could round to an empty size.
    return QSize(std::max(1, qRound(size.width() * ratio)), std::max(1, qRound(size.height() * ratio)));
}

QImage resized(const QImage &image, const QSizeF &target)
{
    if (image.isNull())
        return image;
    const QSize size = resizedSize(image.size(), target);
    if (size == image.size())
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace pastiva
