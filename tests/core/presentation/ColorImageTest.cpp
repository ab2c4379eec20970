/*
 * Checks which texts ColorImage reads as a colour, and the swatch it paints for one.
 */
#include "core/presentation/ColorImage.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

TEST(ColorImageTest, AcceptsExactlyTheHexForms)
{
    // Short forms double each digit, so 0F0 is 00ff00. Alpha comes last: #0f08 ends in 0x88, and
    // #ff00 is yellow with alpha 0. One leading # is optional; five digits, a space or a colour
    // name are refused.
    const std::pair<QString, std::optional<QColor>> cases[] = {
        {u"#ff0000"_s, QColor(255, 0, 0)},
        {u"0F0"_s, QColor(0, 255, 0)},
        {u"#0f08"_s, QColor(0, 255, 0, 0x88)},
        {u"12345678"_s, QColor(0x12, 0x34, 0x56, 0x78)},
        {u"#FfFfFf"_s, QColor(255, 255, 255)},
        {u"#ff00"_s, QColor(255, 255, 0, 0)},
        {u"ff000"_s, std::nullopt},
        {u"##fff"_s, std::nullopt},
        {u"#ggg"_s, std::nullopt},
        {u" #fff"_s, std::nullopt},
        {u"red"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"#"_s, std::nullopt},
    };
    for (const auto &[text, color] : cases)
        EXPECT_EQ(ColorImage::parse(text), color) << text.toStdString();
    const auto swatch = ColorImage::from(u"#ff0000"_s);
    EXPECT_EQ(swatch.size(), QSize(12, 12));
    EXPECT_EQ(swatch.pixelColor(6, 6), QColor(255, 0, 0));
    EXPECT_TRUE(ColorImage::from(u"hello"_s).isNull());
}
