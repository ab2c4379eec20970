#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace pastiva::test {

// An image of `lines` as a screenshot of text would show them: one line every
// two line heights, set in a font every test machine has.
inline QImage textImage(QSize size, const QStringList &lines, int pixelSize = 32, QColor background = Qt::white,
    QColor ink = Qt::black, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(background);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(ink);
    int y = pixelSize * 2;
    for (const QString &line : lines) {
        painter.drawText(pixelSize, y, line);
        y += pixelSize * 2;
    }
    return image;
}

} // namespace pastiva::test
