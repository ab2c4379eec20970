/*
 * Runs a table of row variants through the list's layout code and compares the resulting
 * rectangles with numbers worked out by hand. Each case becomes a ListRow that is laid out at y
 * 100 in a row 440 wide, while its height is asked for in a separate call, so both calls must
 * agree for the centring checks to hold. Widths that depend on the font are computed from the same
 * metrics instead of being written as numbers.
 */
#include "ui/popup/list/ListItemLayout.h"

#include "core/presentation/ApplicationImage.h"
#include "platform/fake/FakeInstalledApplications.h"
#include "support/FakeScheduler.h"
#include "ui/popup/list/ListRow.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

constexpr qreal rowWidth = 440;

QImage imageOf(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

struct RowCase {
    const char *name;
    bool showIcons;
    bool withIcon;
    QImage image;
    QImage accessory;
    int shortcuts;
    qreal height;
    qreal contentLeft; // where the title or the thumbnail starts
};

TEST(ListItemLayoutTest, PlacesTheRowsPartsByTheirNumbers)
{
    const QFontMetricsF metrics(QApplication::font());
    // The 22 in the table assumes that one line of text fits the minimum height. With a taller
    // font the test stops here instead of failing in several cases.
    ASSERT_LE(metrics.height(), ListItemLayout::minimumHeight);
    test::FakeScheduler clock;
    FakeInstalledApplications applications;
    ApplicationImage icon(std::nullopt, applications, clock);
    // The last two numbers are the height and the left edge. With an icon the content starts at 4
    // + 15 + 5 = 24, with a swatch at 10 + 12 + 5 = 27. A thumbnail 40 high gives 40 + 10 = 50,
    // but one only 10 high beside an icon leaves the 25 that the icon needs anyway.
    const RowCase cases[] = {
        {"plain", false, false, {}, {}, 0, 22, 10},
        {"icons on, row without one", true, false, {}, {}, 0, 22, 4 + 15 + 5},
        {"icon", true, true, {}, {}, 3, 25, 4 + 15 + 5},
        {"icon setting off hides it", false, true, {}, {}, 3, 22, 10},
        {"swatch", false, false, {}, imageOf(12, 12), 0, 22, 10 + 12 + 5},
        {"thumbnail", false, false, imageOf(80, 40), {}, 3, 50, 10},
        {"thumbnail and icon", true, true, imageOf(340, 10), {}, 0, 25, 4 + 15 + 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ListRow row;
        // The icon is set even when the setting is off, so that case proves the setting hides it.
        row.appIcon = c.withIcon ? &icon : nullptr;
        row.imageSize = c.image.size(); // its place is kept before the pixels come
        row.accessoryImage = c.accessory;
        row.title = u"title"_s;
        for (int i = 0; i < c.shortcuts; ++i)
            row.shortcuts << KeyShortcut{};
        const auto layout = ListItemLayout::of(row, c.showIcons, 100, rowWidth, metrics);
        EXPECT_EQ(ListItemLayout::height(row, c.showIcons, metrics), c.height);
        const auto &content = c.image.isNull() ? layout.title : layout.image;
        EXPECT_EQ(content.left(), c.contentLeft);
        // A row 25 high has its centre at 112.5 and its icon's top at 100 + (25 - 15) / 2 = 105.
        // Halves are exact in floating point, so plain equality works.
        EXPECT_EQ(content.center().y(), 100 + c.height / 2); // centred in the row
        if (c.withIcon && c.showIcons) {
            EXPECT_EQ(layout.icon, QRectF(4, 100 + (c.height - 15) / 2, 15, 15));
        } else {
            EXPECT_TRUE(layout.icon.isEmpty());
        }
        if (!c.accessory.isNull()) {
            EXPECT_EQ(layout.accessory, QRectF(10, 100 + (c.height - 12) / 2, 12, 12));
        }

        // The shortcut column: 50 empty points, or the cell and 10 points.
        const qreal column = c.shortcuts == 0 ? 50 : ListItemLayout::modifiersWidth(metrics) + 12 + 10;
        // Without shortcuts the column runs from 390 to 440 and the title ends at 385.
        EXPECT_EQ(layout.shortcut.left(), rowWidth - column);
        EXPECT_EQ(layout.shortcut.right(), rowWidth);
        if (c.image.isNull()) {
            EXPECT_EQ(layout.title.right(), rowWidth - column - 5);
        }
        if (c.shortcuts > 0) {
            // The key's cell spans 418 to 430, and the modifiers end where it begins.
            EXPECT_EQ(layout.key.width(), 12);
            EXPECT_EQ(layout.key.right(), rowWidth - 10);
            EXPECT_EQ(layout.key.left(), layout.modifiers.right());
        }
    }
    // The modifier names fit their box.
    EXPECT_GE(ListItemLayout::modifiersWidth(metrics), metrics.horizontalAdvance(u"Ctrl+Shift+"_s));
    EXPECT_GE(ListItemLayout::modifiersWidth(metrics), 55);
}

} // namespace
