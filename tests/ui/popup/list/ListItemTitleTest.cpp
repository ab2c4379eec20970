/*
 * Shortens titles to one line with an ellipsis in the middle and checks what is left of the text
 * and of its highlighted ranges. One test feeds in huge or awkward strings and looks at both ends
 * and the cut, the other follows marks from the full title into the shortened one. Where the cut
 * falls depends on the application font, so no exact position is expected.
 */
#include "ui/popup/list/ListItemTitle.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

struct TitleCase {
    const char *name;
    QString title;
};

TEST(ListItemTitleTest, ShowsBothEndsOfAnyTitleOnOneLine)
{
    const QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    const qreal width = 300;
    const QString fiveMegabytes = u"start "_s + QString(5 * 1024 * 1024, u'x') + u" end"_s;
    // Each round adds a letter and three combining marks, so 200000 visible characters take 800000
    // UTF-16 units.
    QString marks = u"start "_s;
    for (int i = 0; i < 200000; ++i)
        marks += u"a\u0301\u0316\u0353"_s;
    marks += u" end"_s;
    QString rightToLeft = u"start "_s;
    for (int i = 0; i < 5000; ++i)
        rightToLeft += u"שלום עולם "_s;
    rightToLeft += u" end"_s;
    // The emoji stand just before the end, where the kept tail may begin, and each takes two
    // UTF-16 units that must not be separated.
    const TitleCase cases[] = {
        {"5 MB on one line", fiveMegabytes},
        {"combining marks", marks},
        {"right to left", rightToLeft},
        {"line breaks", u"start "_s + QString(3000, u'\n') + u"\r\n\t\u2028 end"_s},
        {"astral characters", u"start "_s + QString(3000, u'x') + u"😀😀😀 end"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto title = ListItemTitle::of(c.title, std::nullopt, font, width);
        // The 1 is the ellipsis. The bound holds however long the input is.
        EXPECT_LE(title.text.size(), 2 * ListItemTitle::keptFromEachEnd + 1);
        // Only two letters are required at each end, because the font decides how many more fit
        // into 300.
        EXPECT_TRUE(title.text.startsWith(u"st"_s));
        EXPECT_TRUE(title.text.endsWith(u"nd"_s));
        EXPECT_TRUE(title.text.contains(QChar(0x2026)));
        for (QChar unit : title.text)
            EXPECT_FALSE(unit == u'\n' || unit == u'\r' || unit == u'\t' || unit == QChar::LineSeparator);
        // No half of a surrogate pair is left at either side of the ellipsis.
        const auto cut = title.text.indexOf(QChar(0x2026));
        EXPECT_FALSE(cut > 0 && title.text[cut - 1].isHighSurrogate());
        EXPECT_FALSE(cut + 1 < title.text.size() && title.text[cut + 1].isLowSurrogate());
    }

    // A title that fits is shown whole.
    EXPECT_EQ(ListItemTitle::of(u"short"_s, std::nullopt, font, width).text, u"short"_s);
}

TEST(ListItemTitleTest, KeepsTheMarksOnTheShownCharacters)
{
    const QFont font = QApplication::font();
    const QString text = u"needle "_s + QString(400, u'x') + u" needle"_s;
    // The text has 7 + 400 + 7 = 414 characters, so the last "needle" starts at 408.
    const qsizetype last = text.size() - 6;
    // The end of a range is exclusive: 0 to 6 covers the six letters of "needle".
    const AttributedTitle attributed{text, {{0, 6}, {200, 210}, {last, text.size()}}, HighlightMatch::bold};
    const auto title = ListItemTitle::of(text, attributed, font, 300);
    // Without a cut the middle mark would still be there, and the count below would say nothing.
    ASSERT_TRUE(title.text.contains(QChar(0x2026)));
    // The mark in the cut-out middle is gone; the two at the ends stay on "needle".
    ASSERT_EQ(title.formats.size(), 2);
    EXPECT_EQ(title.text.mid(title.formats[0].start, title.formats[0].length), u"needle"_s);
    EXPECT_EQ(title.text.mid(title.formats[1].start, title.formats[1].length), u"needle"_s);
    EXPECT_TRUE(title.formats[0].format.font().bold());

    // Unelided, ranges count characters, not UTF-16 units.
    const AttributedTitle emoji{u"😀 ab"_s, {{2, 4}}, HighlightMatch::underline};
    const auto shown = ListItemTitle::of(emoji.text, emoji, font, 300);
    ASSERT_EQ(shown.formats.size(), 1);
    EXPECT_EQ(shown.text.mid(shown.formats[0].start, shown.formats[0].length), u"ab"_s);
    EXPECT_TRUE(shown.formats[0].format.fontUnderline());
}

} // namespace
