#include "core/presentation/IconRendering.h"

#include <QImageReader>

namespace pastiva {

QImage IconRendering::renderFile(const QString &path, const QSize &pixels)
{
    // QImageReader draws an SVG at the size asked, and scales other images
    // to it; unlike QIcon and QPixmap it may be used on any thread.
    QImageReader reader(path);
    reader.setScaledSize(pixels);
    QImage image = reader.read();
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

} // namespace pastiva
