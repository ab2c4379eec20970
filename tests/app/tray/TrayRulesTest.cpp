// The tray icon's rules with numbers: what a click does by the modifiers
// held, and the images it is drawn with.
#include "app/tray/MenuIconImage.h"
#include "app/tray/StatusItemClick.h"
#include "core/settings/SettingsEnum.h"

#include <QPalette>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace pastiva::tray;

namespace {

TEST(StatusItemClick, ModifiersChooseWhatALeftClickDoes)
{
    // The local names are the keys on a PC keyboard, and they cross over: Super is `control` and
    // Ctrl is `command`.
    const EventModifierFlags shift(EventModifier::shift), alt(EventModifier::option), super(EventModifier::control),
        ctrl(EventModifier::command), capsLock(EventModifier::capsLock);
    // Alt alone picks the capture switch and Alt with Shift its next-copy form. Shift, Ctrl or
    // Caps Lock without Alt leave the plain click's meaning, and adding Ctrl or Caps Lock to an
    // Alt combination does not change it.
    const struct {
        EventModifierFlags modifiers;
        StatusItemClick click;
    } cases[] = {
        {{}, StatusItemClick::togglePopup},
        {ctrl, StatusItemClick::togglePopup},
        {shift, StatusItemClick::togglePopup},
        {capsLock, StatusItemClick::togglePopup},
        {alt, StatusItemClick::toggleCapture},
        {alt | capsLock, StatusItemClick::toggleCapture},
        {alt | shift, StatusItemClick::toggleCaptureForNextCopy},
        {alt | shift | ctrl, StatusItemClick::toggleCaptureForNextCopy},
        // Super is a right click, whatever else is held.
        {super, StatusItemClick::openMenu},
        {super | alt | shift, StatusItemClick::openMenu},
    };
    for (const auto &c : cases)
        EXPECT_EQ(statusItemClick(c.modifiers), c.click) << c.modifiers.toInt();
}

// Counts pixels with alpha above 200 of 255, so the soft edges of a drawing are left out; the
// comparison adds 0 or 1.
int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 200;
    return count;
}

// Averages over the same pixels that opaquePixels counts, from 0 for black to 1 for white. With
// none to average it gives -1, which lies outside that range and avoids a division by zero.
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

TEST(MenuIconImage, EveryIconShipsInBothVariantsAndFadesWhenDisabled)
{
    // Holds the dark images of the settings already visited, so each new one is compared with all
    // before it.
    QList<QImage> seen;
    for (const auto &menuIcon : EnumTraits<MenuIcon>::cases) {
        SCOPED_TRACE(imageName(menuIcon.value).toStdString());
        const auto light = menuIconImage(menuIcon.value, IconVariant::light, false, 32);
        const auto dark = menuIconImage(menuIcon.value, IconVariant::dark, false, 32);
        const auto disabled = menuIconImage(menuIcon.value, IconVariant::dark, true, 32);
        // A real drawing, not an empty or filled square.
        EXPECT_GT(opaquePixels(dark), 32 * 32 / 10);
        // At 32 by 32 there are 1024 pixels, so with integer division the drawing must cover
        // between 103 and 818 of them.
        EXPECT_LT(opaquePixels(dark), 32 * 32 * 8 / 10);
        EXPECT_GT(meanLightness(light), 0.8);
        EXPECT_LT(meanLightness(dark), 0.2);
        // Zero means that no pixel has an alpha above 200, not that the image is blank.
        EXPECT_EQ(opaquePixels(disabled), 0) << "the disabled look is faded throughout";
        EXPECT_FALSE(seen.contains(dark)) << "two settings show the same image";
        seen << dark;
    }
}

TEST(MenuIconImage, VariantStandsOutOnThePalettesWindowColour)
{
    QPalette palette;
    // A dark window colour calls for the light drawing, and the near-white one below for the dark
    // drawing.
    palette.setColor(QPalette::Window, QColor(0x2a, 0x2e, 0x32));
    EXPECT_EQ(variantFor(palette), IconVariant::light);
    palette.setColor(QPalette::Window, QColor(0xef, 0xf0, 0xf1));
    EXPECT_EQ(variantFor(palette), IconVariant::dark);
}

} // namespace
