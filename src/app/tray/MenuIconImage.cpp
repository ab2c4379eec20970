/*
 * Draws the tray icon from SVG resources. coloured() puts the variant's colour into the SVG text,
 * menuIconImage() renders that at one size, and menuIconSet() gathers several sizes into one
 * QIcon.
 */
#include "app/tray/MenuIconImage.h"

#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

namespace pastiva::tray {

namespace {

// Faded as far as a tray icon can be while staying recognisable.
constexpr qreal disabledOpacity = 0.4;

QByteArray coloured(MenuIcon icon, IconVariant variant)
{
    QFile file(QStringLiteral(":/menu-icons/%1.svg").arg(imageName(icon)));
    // The four images ship inside the program; one missing is a build fault.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The tray icon image %s is missing from the program's resources", qPrintable(imageName(icon)));
    const QByteArray colour = variant == IconVariant::light ? "#f2f2f2" : "#1f1f1f";
    return file.readAll().replace("currentColor", colour);
}

} // namespace

IconVariant variantFor(const QPalette &palette)
{
    // Lightness runs from 0 to 255: a window colour of #202020 has 32 and gets the light strokes,
    // while #f0f0f0 has 240 and gets the dark ones.
    return palette.color(QPalette::Window).lightness() < 128 ? IconVariant::light : IconVariant::dark;
}

QImage menuIconImage(MenuIcon icon, IconVariant variant, bool disabled, int size)
{
    QSvgRenderer renderer(coloured(icon, variant));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show around the strokes.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (disabled)
        painter.setOpacity(disabledOpacity);
    renderer.render(&painter);
    return image;
}

QIcon menuIconSet(MenuIcon icon, IconVariant variant, bool disabled)
{
    QIcon set;
    // Each size is rendered from the SVG itself, so none is a scaled bitmap.
    for (const int size : {16, 22, 24, 32, 48, 64})
        set.addPixmap(QPixmap::fromImage(menuIconImage(icon, variant, disabled, size)));
    return set;
}

} // namespace pastiva::tray
