/*
 * Checks where the popup panel goes for each position setting, on a fake desktop of two screens.
 * Two coordinate systems meet here: the desktop's, with y down, and the model's, with y up from
 * the bottom of the primary screen, so a model y is 900 minus the desktop y. The origin is the
 * panel's bottom-left corner in the model, while the top-left corner and the fitted frame are
 * given on the desktop. Each test sets up screens, pointer or settings first and then asks for a
 * placement.
 */
#include "core/popup/PopupPlacement.h"

#include "core/popup/ScreenCoordinates.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "platform/fake/FakeScreens.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// Screens in the desktop's coordinates (y down), as the platform gives them:
// a 1440 x 900 primary with a 25-point bar at the top, and a 1920 x 1080
// screen to its right.
const ScreenGeometry primary{{0, 0, 1440, 900}, {0, 25, 1440, 875}};
// Taller than the primary, so its visible frame reaches below the model's zero: the bottom at
// desktop y 1040 is -140 in the model.
const ScreenGeometry second{{1440, 0, 1920, 1080}, {1440, 0, 1920, 1040}};
// The primary's visible frame in the model's coordinates is (0, 0, 1440, 875).

const QSizeF panel(400, 300);

class PopupPlacementTest : public testing::Test {
protected:
    test::TemporaryHome m_home;
    Defaults m_defaults{m_home.configHome() + u"/Pastiva"_s};
    FakeScreens m_screens;
    // Initialised from the settings and the screens, so it has to be declared after both.
    PopupPlacement m_placement{m_defaults, m_screens};

    void SetUp() override
    {
        m_screens.setScreens({primary, second});
        // In the model this pointer is at (300, 700). A panel 300 high hanging from it has its
        // origin at (300, 400), the result expected wherever a position falls back on the pointer.
        m_screens.setPointerPosition({300, 200});
    }
    template <typename T> void set(const Key<T> &key, const T &value)
    {
        ASSERT_TRUE(m_defaults.setValue(key, value).ok());
    }
};

TEST_F(PopupPlacementTest, PlacesThePanelForEachPosition)
{
    // Centring on the visible frame gives (1440 - 400) / 2 + 1 = 521 and (875 - 300) / 2 + 1 =
    // 288.5. A stored position holds the panel's horizontal centre and its top edge as fractions
    // of the visible frame: (0.25, 0.5) gives 360 - 200 = 160 and 437.5 - 300 = 137.5. An icon
    // near the right edge is limited by its own screen: 1440 - 450 = 990 on the primary, 3360 -
    // 450 = 2910 on the second.
    const struct {
        const char *what;
        PopupPosition position;
        QSizeF size;
        std::optional<QRectF> button;
        std::optional<QRectF> frontWindow;
        QPointF windowPosition;
        QPointF expected; // model coordinates
    } cases[] = {
        {"the top-left corner at the pointer", PopupPosition::cursor, panel, {}, {}, {}, {300, 400}},
        {"centred on the visible frame, one point right and up", PopupPosition::center, panel, {}, {}, {},
            {521, 288.5}},
        {"centred on the front window", PopupPosition::window, panel, {}, QRectF(100, 50, 800, 600), {}, {301, 401}},
        {"no front window on screen", PopupPosition::window, panel, {}, {}, {}, {300, 400}},
        {"the stored centre and top edge", PopupPosition::lastPosition, panel, {}, {}, {0.5, 1.0}, {520, 575}},
        {"the stored fractions", PopupPosition::lastPosition, panel, {}, {}, {0.25, 0.5}, {160, 137.5}},
        {"below the icon, left-aligned", PopupPosition::statusItem, QSizeF(450, 300), QRectF(700, 0, 22, 25), {}, {},
            {700, 575}},
        {"below the icon, kept within the right edge", PopupPosition::statusItem, QSizeF(450, 300),
            QRectF(1340, 0, 22, 25), {}, {}, {990, 575}},
        {"above an icon in a bottom panel", PopupPosition::statusItem, QSizeF(450, 300), QRectF(700, 875, 22, 25), {},
            {}, {700, 25}},
        {"within the right edge of the icon's own screen", PopupPosition::statusItem, QSizeF(450, 300),
            QRectF(3300, 0, 22, 25), {}, {}, {2910, 575}},
        {"the tray tells no icon area", PopupPosition::statusItem, panel, QRectF(), {}, {}, {300, 400}},
        {"no tray", PopupPosition::statusItem, panel, {}, {}, {}, {300, 400}},
    };
    for (const auto &c : cases) {
        // Set anew for each row, also when empty, so that no front window is left over from the
        // row before.
        m_screens.setFrontWindowFrame(c.frontWindow);
        set(Keys::windowPosition, c.windowPosition);
        EXPECT_EQ(m_placement.origin(c.position, c.size, c.button), c.expected) << c.what;
    }
}

TEST_F(PopupPlacementTest, TheWindowGetsTheTopLeftCornerOnTheDesktop)
{
    m_screens.setFrontWindowFrame(QRectF(100, 50, 800, 600));
    // The window's bottom is at desktop y 50 + 600 = 650, which is 900 - 650 = 250 in the model.
    EXPECT_EQ(m_placement.frontWindowFrame(), QRectF(100, 250, 800, 600));
    // The model origin (301, 401) has its top edge at 701, and 900 - 701 = 199 on the desktop.
    EXPECT_EQ(m_placement.topLeft(PopupPosition::window, panel, {}), QPointF(301, 199));
    EXPECT_EQ(m_placement.topLeft(PopupPosition::cursor, panel, {}), QPointF(300, 200));
    EXPECT_EQ(
        m_placement.topLeft(PopupPosition::statusItem, QSizeF(450, 300), QRectF(1340, 0, 22, 25)), QPointF(990, 25));
    set(Keys::windowPosition, QPointF(0.5, 1.0));
    EXPECT_EQ(m_placement.topLeft(PopupPosition::lastPosition, panel, {}), QPointF(520, 25))
        << "the top edge meets the top of the visible frame";
}

// Unlike the plain origin, the frame is moved, and shrunk if need be, to fit. At pointer y 700 the
// panel would end at 1000, so it moves up to 900 - 300 = 600; one 1000 high is cut to the 875
// available. For a click at y 890 there is no room below, so the panel's bottom edge goes to the
// point: 890 - 300 = 590.
TEST_F(PopupPlacementTest, KeepsTheWholePanelInsideTheVisibleFrameOfItsScreen)
{
    // Desktop coordinates: the primary's visible frame is (0, 25, 1440, 875).
    const struct {
        const char *what;
        PopupPosition position;
        QPointF pointer;
        QSizeF size;
        std::optional<QRectF> button;
        QPointF windowPosition;
        QRectF expected;
    } cases[] = {
        {"at the pointer near the bottom: moved up", PopupPosition::cursor, {300, 700}, panel, {}, {},
            {300, 600, 400, 300}},
        {"at the pointer near the right edge: moved left", PopupPosition::cursor, {1300, 200}, panel, {}, {},
            {1040, 200, 400, 300}},
        {"in the bar above the visible frame: moved below it", PopupPosition::cursor, {300, 10}, panel, {}, {},
            {300, 25, 400, 300}},
        {"at the pointer on the second screen's corner", PopupPosition::cursor, {3350, 1070}, panel, {}, {},
            {2960, 740, 400, 300}},
        {"taller than the visible frame: as tall as it", PopupPosition::cursor, {300, 200}, QSizeF(400, 1000), {}, {},
            {300, 25, 400, 875}},
        // A StatusNotifierItem host tells only the click point, on its panel.
        {"clicked in a top panel: below the panel", PopupPosition::statusItem, {}, panel, QRectF(700, 10, 1, 1), {},
            {700, 25, 400, 300}},
        {"clicked near the bottom: standing on the point", PopupPosition::statusItem, {}, panel, QRectF(700, 890, 1, 1),
            {}, {700, 590, 400, 300}},
        {"a stored place below the frame's bottom", PopupPosition::lastPosition, {}, panel, {}, {0.5, 0.1},
            {520, 600, 400, 300}},
    };
    for (const auto &c : cases) {
        m_screens.setPointerPosition(c.pointer);
        set(Keys::windowPosition, c.windowPosition);
        EXPECT_EQ(m_placement.frame(c.position, c.size, c.button), c.expected) << c.what;
    }
    // A panel growing from its top edge moves up where the frame ends.
    EXPECT_EQ(m_placement.fitted(QRectF(300, 500, 400, 600)), QRectF(300, 300, 400, 600));
}

TEST_F(PopupPlacementTest, ChoosesTheScreenThePopupScreenSettingNames)
{
    // The placement answers in model coordinates, so the expected desktop screens are converted
    // before comparing.
    const ScreenCoordinates coordinates({primary, second});
    // The setting counts screens from 1, with 0 meaning the main screen, while mainScreen is an
    // index from 0. A number without a screen, too high or negative, also gives the main screen.
    const struct {
        int popupScreen;
        int mainScreen;
        ScreenGeometry expected;
    } cases[] = {
        {0, 1, second},
        {1, 1, primary},
        {2, 0, second},
        {3, 0, primary}, // not connected: the main screen
        {3, 1, second},
        {-1, 1, second},
    };
    for (const auto &c : cases) {
        set(Keys::popupScreen, c.popupScreen);
        m_screens.setMainScreen(c.mainScreen);
        EXPECT_EQ(m_placement.screenForPopup(), coordinates.toModel(c.expected))
            << "popupScreen " << c.popupScreen << ", main " << c.mainScreen;
    }
}

TEST_F(PopupPlacementTest, FallsBackOnThePointerWithoutScreens)
{
    // With no screen there is no frame to convert or fit to, so the pointer's desktop position
    // comes back unchanged, even though an icon area and a front window are given.
    m_screens.setScreens({});
    m_screens.setFrontWindowFrame(QRectF(100, 50, 800, 600));
    for (const auto position :
        {PopupPosition::statusItem, PopupPosition::window, PopupPosition::center, PopupPosition::lastPosition}) {
        EXPECT_EQ(m_placement.topLeft(position, panel, QRectF(700, 0, 22, 25)), QPointF(300, 200))
            << "position " << int(position);
    }
    m_screens.setScreens({primary});
    // A screen is connected here but none counts as the main one, which must lead to the same
    // fallback.
    m_screens.setMainScreen(std::nullopt);
    EXPECT_EQ(m_placement.topLeft(PopupPosition::center, panel, {}), QPointF(300, 200)) << "no main screen";
}

TEST_F(PopupPlacementTest, TheStoredPositionIsTheInverseOfLastPosition)
{
    // The fractions come from the panel's horizontal centre and top edge, with y up: (300 + 200) /
    // 1000 = 0.5 and (500 + 300) / 800 = 1.0.
    const QRectF visible(0, 0, 1000, 800);
    EXPECT_EQ(PopupPlacement::relativePosition(QRectF(300, 500, 400, 300), visible), QPointF(0.5, 1.0))
        << "the top edge at the top of the visible frame";
    // Here (50 + 200) / 1000 = 0.25 and (200 + 300) / 800 = 0.625.
    EXPECT_EQ(PopupPlacement::relativePosition(QRectF(50, 200, 400, 300), visible), QPointF(0.25, 0.625));
}

} // namespace
