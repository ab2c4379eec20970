/*
 * Draws the tray icon from an SVG in the program's resources, in a pale or dark colour picked to
 * stand out on the panel. The colour is written into the SVG's text before rendering, and a paused
 * icon is then faded and struck through. menuIconSet() gathers the drawings at six sizes behind an
 * engine that also carries the theme icon's name.
 */
#include "app/tray/MenuIconImage.h"

#include "app/tray/NamedIconEngine.h"

#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

namespace pastiva::tray {

namespace {

// Paused, the drawing fades a little and a slash cuts through it: a fade
// alone is lost at panel size, and on some panels' colours.
constexpr qreal pausedOpacity = 0.7;
constexpr qreal slashWidth = 0.09; // of the icon's size
// At 16 pixels the gap's pen is 16 * (0.09 + 0.16) = 4 pixels wide; the slash would be 1.44 and is
// raised to 1.5.
constexpr qreal slashGap = 0.08; // cut out on each side of the slash

QColor colourOf(IconVariant variant)
{
    return variant == IconVariant::light ? QColor(0xf2, 0xf2, 0xf2) : QColor(0x1f, 0x1f, 0x1f);
}

QByteArray coloured(MenuIcon icon, IconVariant variant)
{
    QFile file(QStringLiteral(":/menu-icons/%1.svg").arg(imageName(icon)));
    // The four images ship inside the program; one missing is a build fault.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The tray icon image %s is missing from the program's resources", qPrintable(imageName(icon)));
    // The SVGs must paint with currentColor to follow the variant; it becomes #f2f2f2 or #1f1f1f.
    return file.readAll().replace("currentColor", colourOf(variant).name().toLatin1());
}

void drawSlash(QPainter &painter, int size, const QColor &colour)
{
    const QLineF slash(size * 0.12, size * 0.12, size * 0.88, size * 0.88);
    // The caller left the painter faded, which would leave the gap half erased and the slash pale.
    painter.setOpacity(1);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(QPen(Qt::black, size * (slashWidth + 2 * slashGap), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(slash);
    // Left on Clear, the second line would erase as well instead of drawing.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(colour, std::max(1.5, size * slashWidth), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(slash);
}

} // namespace

IconVariant variantOn(const QColor &background)
{
    // Lightness runs from 0 to 255: a background of 127 gets pale strokes, one of 128 dark ones.
    // variantIn() is the reverse, as pale foregrounds go with dark panels.
    return background.lightness() < 128 ? IconVariant::light : IconVariant::dark;
}

IconVariant variantIn(const QColor &foreground)
{
    return foreground.lightness() < 128 ? IconVariant::dark : IconVariant::light;
}

IconVariant variantFor(const QPalette &palette)
{
    return variantOn(palette.color(QPalette::Window));
}

QString symbolicIconName(MenuIcon icon, bool disabled)
{
    return QStringLiteral("com.norvell.Pastiva-tray-%1%2-symbolic")
        .arg(rawValue(icon), disabled ? QStringLiteral("-paused") : QString());
}

QImage menuIconImage(MenuIcon icon, IconVariant variant, bool disabled, int size)
{
    QSvgRenderer renderer(coloured(icon, variant));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (disabled)
        painter.setOpacity(pausedOpacity);
    renderer.render(&painter);
    // After the drawing, since the slash cuts its gap out of what is already there.
    if (disabled)
        drawSlash(painter, size, colourOf(variant));
    return image;
}

QIcon menuIconSet(MenuIcon icon, IconVariant variant, bool disabled)
{
    QIcon set;
    for (const int size : {16, 22, 24, 32, 48, 64})
        set.addPixmap(QPixmap::fromImage(menuIconImage(icon, variant, disabled, size)));
    // QIcon takes ownership of the engine.
    return QIcon(new NamedIconEngine(symbolicIconName(icon, disabled), set));
}

} // namespace pastiva::tray
