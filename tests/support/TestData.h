#pragma once

#include "platform/Pasteboard.h"

#include <QBuffer>
#include <QImage>

#include <utility>

namespace pastiva::test {

// A clipboard item of the given types and bytes, in this order.
inline PasteboardItem item(const QList<std::pair<QString, QByteArray>> &entries)
{
    PasteboardItem result;
    for (const auto &[type, data] : entries)
        result.entries << PasteboardEntry{type, data};
    return result;
}

// `image` as the PNG bytes a program would put on the clipboard.
inline QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace pastiva::test
