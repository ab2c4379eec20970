// The images the tray icon is drawn with.
#include "app/tray/MenuIconImage.h"

#include "core/settings/SettingsEnum.h"

#include <QPalette>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace pastiva::tray;

namespace {

int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 200;
    return count;
}

double meanLightness(const QImage &image)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 200) {
                sum += QColor::fromRgba(image.pixel(x, y)).lightnessF();
                ++count;
            }
        }
    return count ? sum / count : -1;
}

TEST(MenuIconImageTest, EveryIconShipsInBothVariantsAndIsCrossedOutWhenPaused)
{
    QList<QImage> seen;
    for (const auto &menuIcon : EnumTraits<MenuIcon>::cases) {
        SCOPED_TRACE(imageName(menuIcon.value).toStdString());
        const auto light = menuIconImage(menuIcon.value, IconVariant::light, false, 32);
        const auto dark = menuIconImage(menuIcon.value, IconVariant::dark, false, 32);
        const auto disabled = menuIconImage(menuIcon.value, IconVariant::dark, true, 32);
        // A real drawing, not an empty or filled square.
        EXPECT_GT(opaquePixels(dark), 32 * 32 / 10);
        EXPECT_LT(opaquePixels(dark), 32 * 32 * 8 / 10);
        EXPECT_GT(meanLightness(light), 0.8);
        EXPECT_LT(meanLightness(dark), 0.2);
        // Paused, a slash runs corner to corner with a gap cut out beside it,
        // so the look differs in shape, not only in strength.
        EXPECT_GT(qAlpha(disabled.pixel(16, 16)), 200) << "no slash";
        EXPECT_GT(qAlpha(disabled.pixel(8, 8)), 200) << "no slash";
        int cut = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                cut += qAlpha(dark.pixel(x, y)) > 200 && qAlpha(disabled.pixel(x, y)) == 0;
        EXPECT_GT(cut, 5) << "nothing of the drawing is cut out beside the slash";
        EXPECT_FALSE(seen.contains(dark)) << "two settings show the same image";
        seen << dark;
    }
}

// At the size of a panel's icons, each image has a shape of its own: of the
// pixels either of two images covers, a good part only one covers.
TEST(MenuIconImageTest, AtPanelSizeTheFourImagesDifferInShape)
{
    const auto &icons = EnumTraits<MenuIcon>::cases;
    for (const bool paused : {false, true}) {
        for (std::size_t i = 0; i < icons.size(); ++i) {
            for (std::size_t j = i + 1; j < icons.size(); ++j) {
                SCOPED_TRACE(imageName(icons[i].value).toStdString() + " and " + imageName(icons[j].value).toStdString()
                    + (paused ? ", paused" : ""));
                const auto a = menuIconImage(icons[i].value, IconVariant::dark, paused, 22);
                const auto b = menuIconImage(icons[j].value, IconVariant::dark, paused, 22);
                int either = 0, one = 0;
                for (int y = 0; y < 22; ++y) {
                    for (int x = 0; x < 22; ++x) {
                        const bool inA = qAlpha(a.pixel(x, y)) > 128, inB = qAlpha(b.pixel(x, y)) > 128;
                        either += inA || inB;
                        one += inA != inB;
                    }
                }
                EXPECT_GT(one, either * 0.35) << one << " of " << either;
            }
        }
    }
}

TEST(MenuIconImageTest, VariantStandsOutOnThePalettesWindowColour)
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2a, 0x2e, 0x32));
    EXPECT_EQ(variantFor(palette), IconVariant::light);
    palette.setColor(QPalette::Window, QColor(0xef, 0xf0, 0xf1));
    EXPECT_EQ(variantFor(palette), IconVariant::dark);
}

} // namespace
