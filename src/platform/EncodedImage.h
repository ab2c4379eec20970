#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace pastiva::EncodedImage {

// An image still in its file format (PNG, JPEG, TIFF, ...), decoded at most
// `maximumPixels` large (scaled down while decoding where the format can)
// when that is zero or more; null when it does not decode. One rule for every
// process that decodes the history's images.
QImage decode(const QByteArray &encoded, qint64 maximumPixels = -1);
// The size decode() gives, read from the image's header without decoding it;
// invalid when the header does not tell.
QSize decodedSize(const QByteArray &encoded, qint64 maximumPixels = -1);

} // namespace pastiva::EncodedImage
