/*
 * Decodes on the calling thread; a null image returns an empty result without reaching the
 * subclass's recognize().
 */
#include "platform/TextRecognizer.h"

#include "platform/EncodedImage.h"

namespace pastiva {

TextRecognition TextRecognizer::recognizeEncoded(const QByteArray &encoded, qint64 maximumPixels) const
{
    const QImage image = EncodedImage::decode(encoded, maximumPixels);
    return image.isNull() ? TextRecognition{} : recognize(image);
}

} // namespace pastiva
