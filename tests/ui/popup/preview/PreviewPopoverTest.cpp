/*
 * Checks the arithmetic that places the preview beside the popup: first which side of the panel it
 * goes to and how much room is there, then where a preview of a given size stands in that room.
 * Both steps take plain rectangles, so no window is opened.
 */
#include "ui/popup/preview/PreviewPopover.h"

#include <gtest/gtest.h>

using namespace pastiva;

namespace {

const QRect screen(0, 0, 1920, 1080);

TEST(PreviewPopoverTest, GoesToTheSideWithRoomAndShrinksIntoIt)
{
    // Right of the panel is x 954..1919, left of it 0..495 (gaps of 4).
    const QRect panel(500, 100, 450, 800);
    // The flag is true for the right side, and the rectangle is the room there. QRect corners are
    // inclusive: a panel from 500, 450 wide, ends at 949, and a gap of 4 puts the room at 954. For
    // the panel at 1200 the right side has 266 columns and the left 1196, so the left wins.
    const struct {
        const char *what;
        QSize natural;
        QRect panel;
        PreviewPopover::Side expected;
    } cases[] = {
        {"fits on the right", QSize(300, 200), panel, {true, QRect(QPoint(954, 0), QPoint(1919, 1079))}},
        {"at the right edge: flipped left", QSize(300, 200), QRect(1500, 100, 420, 800),
            {false, QRect(QPoint(0, 0), QPoint(1495, 1079))}},
        {"too wide for either: the wider side", QSize(1900, 1080), panel,
            {true, QRect(QPoint(954, 0), QPoint(1919, 1079))}},
        {"too wide, the left wider", QSize(1900, 1080), QRect(1200, 100, 450, 800),
            {false, QRect(QPoint(0, 0), QPoint(1195, 1079))}},
        {"no room beside a panel as wide as the screen", QSize(300, 200), QRect(0, 100, 1920, 800), {true, screen}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PreviewPopover::side(c.natural, c.panel, screen), c.expected) << c.what;
}

TEST(PreviewPopoverTest, StandsAgainstThePanelLevelWithTheRowInsideTheScreen)
{
    // The row's centre is y 410, and half the preview's height less gives 310. On the left the
    // preview ends at 1495, so it starts at 1495 - 300 + 1 = 1196. For the low row the same sum
    // would pass the bottom, so the top is held at 1080 - 200 = 880.
    const QSize size(300, 200);
    const QRect row(510, 400, 400, 22);
    const PreviewPopover::Side right{true, QRect(QPoint(954, 0), QPoint(1919, 1079))};
    const PreviewPopover::Side left{false, QRect(QPoint(0, 0), QPoint(1495, 1079))};
    EXPECT_EQ(PreviewPopover::position(size, right, row, screen), QPoint(954, 310));
    EXPECT_EQ(PreviewPopover::position(size, left, row, screen), QPoint(1196, 310));
    // A row near the bottom keeps the preview inside the screen.
    EXPECT_EQ(PreviewPopover::position(size, right, QRect(510, 1060, 400, 22), screen).y(), 880);
    // Over a panel as wide as the screen, still inside it.
    EXPECT_EQ(PreviewPopover::position(QSize(1900, 200), {true, screen}, row, screen).x(), 0);
}

} // namespace
