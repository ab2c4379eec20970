/*
 * Turns a colour code into a colour and paints it as a small bordered swatch; from() relies on
 * parse() to reject other text and then returns a null image.
 */
#include "core/presentation/ColorImage.h"

#include <QPainter>

namespace pastiva::ColorImage {

namespace {

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

} // namespace

std::optional<QColor> parse(const QString &text)
{
    const QStringView digits = text.startsWith(u'#') ? QStringView(text).mid(1) : QStringView(text);
    const auto length = digits.size();
    if (length != 3 && length != 4 && length != 6 && length != 8)
        return std::nullopt;
    const bool shortForm = length <= 4;
    // Alpha starts opaque, since three- and six-digit codes never fill the fourth channel.
    int channels[4] = {0, 0, 0, 255};
    const auto count = shortForm ? length : length / 2;
    for (qsizetype i = 0; i < count; ++i) {
        // In the short form both reads take the same digit: "f80" gives 255, 136, 0, just as
        // "ff8800" does by pairs.
        const int high = hexDigit(digits[shortForm ? i : 2 * i]);
        const int low = hexDigit(digits[shortForm ? i : 2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        channels[i] = high * 16 + low; // a single digit d stands for dd
    }
    return QColor(channels[0], channels[1], channels[2], channels[3]);
}

QImage from(const QString &text)
{
    const auto color = parse(text);
    if (!color)
        return {};
    QImage swatch(12, 12, QImage::Format_ARGB32_Premultiplied);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.fillRect(swatch.rect(), *color);
    painter.setPen(QColor(0, 0, 0, 64));
    // A one-pixel outline reaches one pixel past its rectangle at the right and bottom, so the
    // rectangle is shrunk to keep those edges inside the image.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return swatch;
}

} // namespace pastiva::ColorImage
