/*
 * Pins the arithmetic of centered() for a size that fits its rectangle and for one that does not.
 */
#include "core/popup/RectCentering.h"

#include <gtest/gtest.h>

using namespace pastiva;

namespace {

TEST(RectCenteringTest, CentresAndMovesOnePointRightAndUp)
{
    // x is 0 + (1440 - 400) / 2 + 1 = 521, y is 25 + (875 - 300) / 2 + 1 = 313.5.
    EXPECT_EQ(centered(QSizeF(400, 300), QRectF(0, 25, 1440, 875)), QRectF(521, 313.5, 400, 300));
    EXPECT_EQ(centered(QSizeF(500, 500), QRectF(100, 100, 300, 300)), QRectF(1, 1, 500, 500))
        << "a larger size overhangs evenly";
}

} // namespace
