// Draws the tray icon's four images, in both variants and both looks, on a
// light and a dark panel, as one PNG: tray_icon_sheet <file>. For the
// README's pictures (scripts/screenshots-tray.sh).
#include "app/tray/MenuIconImage.h"
#include "core/settings/SettingsEnum.h"

#include <QGuiApplication>
#include <QPainter>

using namespace pastiva;
using namespace pastiva::tray;

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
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
