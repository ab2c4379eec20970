/*
 * Decodes images under a pixel limit and predicts the resulting size from the header. Both
 * functions share limitedSize(), so they apply the same limit.
 */
#include "platform/EncodedImage.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace pastiva::EncodedImage {

namespace {

// The reader's size once `maximumPixels` applies, invalid when the header
// does not tell.
QSize limitedSize(QImageReader &reader, qint64 maximumPixels)
{
    const QSize size = reader.size();
    if (maximumPixels < 0 || !size.isValid() || qint64(size.width()) * size.height() <= maximumPixels)
        return size;
    // Scaling both sides by the square root keeps the proportions: 4000 by 3000 with a limit of
    // 3000000 gives a factor of 0.5, so 2000 by 1500. Very thin images keep at least one pixel
    // each way.
    const double factor = std::sqrt(double(maximumPixels) / (qint64(size.width()) * size.height()));
    return QSize(std::max(1, int(size.width() * factor)), std::max(1, int(size.height() * factor)));
}

} // namespace

QImage decode(const QByteArray &encoded, qint64 maximumPixels)
{
    QByteArray data = encoded; // shared, not copied: the buffer only reads
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    if (const QSize limited = limitedSize(reader, maximumPixels); limited != reader.size())
        reader.setScaledSize(limited);
    return reader.read();
}

QSize decodedSize(const QByteArray &encoded, qint64 maximumPixels)
{
    QByteArray data = encoded;
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    QSize size = limitedSize(reader, maximumPixels);
    // The header's size is from before any rotation, so quarter turns that the reader will apply
    // swap width and height.
    if (size.isValid() && reader.autoTransform() && (reader.transformation() & QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}

} // namespace pastiva::EncodedImage
