// Draws the tray icon's four images, in both variants and both looks, on a
// light and a dark panel, as one PNG: tray_icon_sheet <file>. For the
// README's pictures (scripts/screenshots-tray.sh).
//
// tray_icon_sheet --glyph ICON normal|paused <file.pgm> draws one of them
// large, black on white, for tracing into the icon theme's symbolic images
// (scripts/make-tray-symbolic-icons.sh).
#include "app/tray/MenuIconImage.h"
#include "core/settings/SettingsEnum.h"

#include <QGuiApplication>
#include <QPainter>

using namespace pastiva;
using namespace pastiva::tray;

namespace {

int glyph(const QString &name, bool paused, const QString &file)
{
    constexpr int size = 512;
    for (const auto &menuIcon : EnumTraits<MenuIcon>::cases) {
        if (name != QLatin1StringView(menuIcon.rawValue))
            continue;
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawImage(0, 0, menuIconImage(menuIcon.value, IconVariant::dark, paused, size));
        painter.end();
        // Black where the drawing is more than half there.
        return image.convertToFormat(QImage::Format_Grayscale8).save(file, "PGM") ? 0 : 1;
    }
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc == 5 && argv[1] == QByteArrayView("--glyph"))
        return glyph(
            QString::fromLocal8Bit(argv[2]), argv[3] == QByteArrayView("paused"), QString::fromLocal8Bit(argv[4]));
    if (argc != 2)
        return 2;
    constexpr int icon = 48, gap = 16, cell = icon + gap;
    const auto &icons = EnumTraits<MenuIcon>::cases;
    // Rows: light panel (dark strokes), then dark panel (light strokes); each
    // with the normal look, then the disabled one.
    const struct {
        QColor panel;
        IconVariant variant;
    } panels[] = {{QColor(0xef, 0xf0, 0xf1), IconVariant::dark}, {QColor(0x2a, 0x2e, 0x32), IconVariant::light}};
    QImage sheet(gap + int(icons.size()) * 2 * cell, gap + 2 * cell, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    for (int row = 0; row < 2; ++row) {
        painter.fillRect(0, row * cell + gap / 2, sheet.width(), cell, panels[row].panel);
        for (int column = 0; column < int(icons.size()) * 2; ++column) {
            const bool disabled = column >= int(icons.size());
            const auto image = menuIconImage(icons[column % icons.size()].value, panels[row].variant, disabled, icon);
            painter.drawImage(gap + column * cell, gap + row * cell, image);
        }
    }
    painter.end();
    return sheet.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
