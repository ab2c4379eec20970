/*
 * Builds the text view from strings of different shape and checks the size it gives itself: as
 * narrow as short text allows, wrapped at the maximum width, and cut off at the height passed in.
 */
#include "ui/popup/preview/WrappingTextView.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

TEST(WrappingTextViewTest, NarrowForShortTextWrappedAt800AndNeverTallerThanTheScreen)
{
    struct Case {
        const char *name;
        QString text;
        qreal maxHeight;
        bool wide;
        bool capped;
    };
    // The first flag expects the full width, the second the full height. A line of x's has no
    // place to break, so it must wrap inside the word; 500 short lines stay narrow and hit the
    // limit of 300.
    const Case cases[] = {
        {"one word", u"word"_s, 1000, false, false},
        {"a 3000-character line", QString(3000, u'x'), 1000, true, false},
        {"words on a long line", QString(u"lorem ipsum "_s).repeated(300), 1000, true, false},
        {"taller than the screen", QString(u"line\n"_s).repeated(500), 300, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WrappingTextView view(c.text, c.maxHeight);
        const auto size = view.textSize();
        if (c.wide)
            EXPECT_EQ(size.width(), WrappingTextView::maxWidth);
        else
            EXPECT_LT(size.width(), 200);
        if (c.capped)
            EXPECT_EQ(size.height(), c.maxHeight);
        else
            EXPECT_LT(size.height(), c.maxHeight);
        if (c.wide) { // wrapped: several lines
            EXPECT_GT(size.height(), 3 * QFontMetricsF(view.font()).height());
        }
        // The widget may be wider than its text but not narrower, and its height is the text's
        // without the fraction.
        EXPECT_GE(view.width(), int(size.width()));
        EXPECT_EQ(view.height(), int(size.height()));
    }
}

} // namespace
