#pragma once

#include <QImage>
#include <QSizeF>

namespace pastiva {

// A copy of `image` scaled down to fit `target` (keeping its proportions), or
// the image itself when it already fits: images are never enlarged.
QImage resized(const QImage &image, const QSizeF &target);
// The size resized() gives an image of `size`, known without its pixels.
QSize resizedSize(const QSize &size, const QSizeF &target);

} // namespace pastiva
