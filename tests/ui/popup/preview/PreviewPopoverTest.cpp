#include "ui/popup/preview/PreviewPopover.h"

#include <gtest/gtest.h>

using namespace pastiva;

namespace {

TEST(PreviewPopoverTest, OpensBesideThePanelOnTheSideWithRoom)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(300, 200);
    const QRect row(510, 400, 400, 22);
    // Right of the panel, level with the row.
    EXPECT_EQ(PreviewPopover::position(size, row, QRect(500, 100, 450, 800), screen), QPoint(954, 310));
    // No room on the right: left of it.
    EXPECT_EQ(PreviewPopover::position(size, row, QRect(1500, 100, 420, 800), screen), QPoint(1196, 310));
    // A row near the bottom keeps the preview inside the screen.
    EXPECT_EQ(PreviewPopover::position(size, QRect(510, 1060, 400, 22), QRect(500, 100, 450, 980), screen).y(), 880);
}

} // namespace
