/*
 * Checks that resized() shrinks an image by one factor until it fits the box, and leaves a smaller
 * or null image as it is.
 */
#include "core/presentation/ImageResizing.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

TEST(ImageResizingTest, ScalesDownToFitAndNeverUp)
{
    // The tighter side sets the factor: 40/50 makes 80x40 of 100x50, and 340/680 makes 340x10 of
    // 680x20.
    const std::pair<QSize, QSize> cases[] = {
        {{100, 50}, {80, 40}},
        {{680, 20}, {340, 10}},
        {{30, 30}, {30, 30}},
        {{200, 20}, {200, 20}},
    };
    for (const auto &[size, expected] : cases) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        EXPECT_EQ(resized(image, QSizeF(340, 40)).size(), expected) << size.width() << "x" << size.height();
    }
    EXPECT_TRUE(resized(QImage(), QSizeF(340, 40)).isNull());
}
