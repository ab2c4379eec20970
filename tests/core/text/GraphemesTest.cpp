/*
 * Checks how Graphemes splits UTF-16 text into user-perceived characters, and the counting,
 * cutting and position conversions that rest on that split. Tables of chosen cases give counts in
 * characters and offsets in UTF-16 units, two measures that part wherever a character takes
 * several units. The last test builds random mixtures from a fixed seed and holds boundaries and
 * counts against ICU's own character iterator, which a helper wraps. The tests share no state, so
 * their order does not matter.
 */
#include "core/text/Graphemes.h"

#include "support/QtPrinting.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <unicode/ubrk.h>

#include <memory>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

struct CountCase {
    const char *name;
    QString text;
    qsizetype characters;
};

TEST(GraphemesTest, CountsUserPerceivedCharacters)
{
    const CountCase cases[] = {
        {"empty", u""_s, 0},
        {"ascii", u"abc"_s, 3},
        {"combining accent", u"e\u0301"_s, 1},
        {"two combining marks", u"a\u0308\u0323b"_s, 2},
        {"CR LF is one", u"a\r\nb"_s, 3},
        {"LF CR is two", u"\n\r"_s, 2},
        {"flag", u"\U0001F1E9\U0001F1EA"_s, 1},
        {"two flags", u"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"_s, 2},
        {"three regional indicators", u"\U0001F1E9\U0001F1EA\U0001F1EB"_s, 2},
        {"family joined by ZWJ", u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_s, 1},
        {"rainbow flag", u"\U0001F3F3\uFE0F\u200D\U0001F308"_s, 1},
        {"skin tone", u"\U0001F44D\U0001F3FD"_s, 1},
        {"keycap", u"1\uFE0F\u20E3"_s, 1},
        {"Hangul jamo", u"\u1100\u1161\u11A8"_s, 1},
        {"Devanagari conjunct", u"\u0915\u094D\u0937\u093F"_s, 1},
        {"CJK", u"\u65E5\u672C\u8A9E"_s, 3},
        {"lone surrogate", u"a"_s + QChar(0xD800) + u"b"_s, 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Graphemes::count(c.text), c.characters) << c.name;
}

TEST(GraphemesTest, ShortenedKeepsOneCharacterMoreThanTheLimit)
{
    // A result longer than the limit shows that the limit was passed, which a cut at exactly 1000
    // could not tell from a text that just fits.
    EXPECT_EQ(Graphemes::shortened(QString(1500, u'a'), 1000), QString(1001, u'a'));
    EXPECT_EQ(Graphemes::shortened(u"abc"_s, 1), u"ab"_s);
    EXPECT_EQ(Graphemes::shortened(u"abc"_s, 0), u"a"_s);
    // A negative limit acts as 0, and even then the one extra character is kept.
    EXPECT_EQ(Graphemes::shortened(u"abc"_s, -5), u"a"_s);
    EXPECT_EQ(Graphemes::shortened(u""_s, 0), u""_s);

    // Cuts fall between characters, never inside one.
    QString accents;
    for (int i = 0; i < 30; ++i)
        accents += u"e\u0301"_s;
    // Limit 20 keeps 21 characters of two units each, hence 42 units.
    EXPECT_EQ(Graphemes::shortened(accents, 20), accents.first(42));
    const QString flags = u"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EE\U0001F1F9"_s;
    // Limit 1 keeps two flags, each two regional indicators of two units: 8 units.
    EXPECT_EQ(Graphemes::shortened(flags, 1), flags.first(8));
    EXPECT_EQ(Graphemes::shortened(u"a\r\nb\r\nc"_s, 2), u"a\r\nb"_s);
}

TEST(GraphemesTest, ShortenedReturnsATextWithinTheLimitWithoutCopying)
{
    // 1001 characters is the longest text that a limit of 1000 leaves whole.
    const QString exact(1001, u'a');
    const QString wideButShort = QString(600, u'x').replace(u"x"_s, u"e\u0301"_s); // 1200 units, 600 characters
    for (const QString &text : {exact, wideButShort}) {
        const QString result = Graphemes::shortened(text, 1000);
        EXPECT_EQ(result, text);
        // Equal pointers mean the result still shares the argument's buffer; an equal copy would
        // pass the line above and fail here.
        EXPECT_EQ(result.constData(), text.constData());
    }
}

TEST(GraphemesTest, BoundedForLayoutCutsUnitsAndOverlongCharacters)
{
    const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_s; // 11 units
    const QString noteMark = u"\U0001D167"_s; // a combining mark outside the BMP
    const QString flag = u"\U0001F1E9\U0001F1EA"_s;
    const QString smile = u"\U0001F600"_s;
    struct Case {
        const char *name;
        QString text;
        qsizetype units;
        QString kept;
    };
    // The cases run with 12 as the most units one character may keep and 100 as the charge for an
    // emoji sequence. With 212 units, "ab", a family and a flag cost 2 + 100 + 100 = 202, so the
    // second family no longer fits; charged by its 4 units, the flag would have left room for it.
    // A note mark takes two units, so five of them after "a" make 11 and a sixth would pass 12.
    const Case cases[] = {
        {"within the units", u"abc"_s + noteMark, 5, u"abc"_s + noteMark},
        {"cut at a character's end", u"abe\u0301e\u0301"_s, 5, u"abe\u0301"_s},
        {"exactly the units", u"abcd"_s, 4, u"abcd"_s},
        {"one unit over", u"abcde"_s, 4, u"abcd"_s},
        {"a letter under many accents", u"a"_s + QString(100'000, QChar(0x0301)) + u"b"_s, 1000,
            u"a"_s + QString(11, QChar(0x0301)) + u"b"_s},
        {"accents alone", QString(50, QChar(0x0301)), 1000, QString(12, QChar(0x0301))},
        {"a pair never split", u"a"_s + noteMark.repeated(10), 1000, u"a"_s + noteMark.repeated(5)},
        {"the units counted after shortening", u"a"_s + QString(20, QChar(0x0301)) + u"bcd"_s, 14,
            u"a"_s + QString(11, QChar(0x0301)) + u"bc"_s},
        {"emoji sequences at their cost", u"ab"_s + family + flag + family, 212, u"ab"_s + family + flag},
        {"a lone emoji as its units", u"ab"_s + smile.repeated(10), 12, u"ab"_s + smile.repeated(5)},
        {"a letter with a mark is no sequence", u"e\u0301"_s.repeated(10), 20, u"e\u0301"_s.repeated(10)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Graphemes::boundedForLayout(c.text, {c.units, 12, 100}), c.kept) << c.name;
}

TEST(GraphemesTest, ConvertsBetweenCharacterAndUtf16Positions)
{
    // a | thumbs up with skin tone (4 units) | e + accent | CR LF | b
    const QString text = u"a\U0001F44D\U0001F3FDe\u0301\r\nb"_s;
    const QList<qsizetype> expected{0, 1, 5, 7, 9, 10};
    EXPECT_EQ(Graphemes::boundaries(text), expected);
    EXPECT_EQ(Graphemes::boundaries(u""_s), QList<qsizetype>{0});

    // The last index, 5, equals the number of characters and maps to the end of the text.
    for (qsizetype character = 0; character < expected.size(); ++character)
        EXPECT_EQ(Graphemes::utf16Offset(text, character), expected[character]) << character;
    EXPECT_EQ(Graphemes::utf16Offset(text, -1), 0);
    EXPECT_EQ(Graphemes::utf16Offset(text, 99), 10);

    struct Position {
        qsizetype utf16;
        qsizetype down;
        qsizetype up;
    };
    // Offsets inside a character round to either side: 6 lies between e and its accent, so it
    // gives 2 down and 3 up. Offsets outside the text clamp to 0 or 5.
    const Position positions[] = {
        {-3, 0, 0},
        {0, 0, 0},
        {1, 1, 1},
        {2, 1, 2},
        {4, 1, 2},
        {5, 2, 2},
        {6, 2, 3},
        {8, 3, 4},
        {10, 5, 5},
        {50, 5, 5},
    };
    for (const auto &p : positions) {
        EXPECT_EQ(Graphemes::characterIndex(text, p.utf16), p.down) << p.utf16;
        EXPECT_EQ(Graphemes::characterIndexRoundingUp(text, p.utf16), p.up) << p.utf16;
    }
}

// The walk decides most boundaries without ICU; on any mix of characters it
// must agree with ICU's own iterator.
QList<qsizetype> icuBoundaries(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    // The iterator reads the string's buffer in place, so the text must outlive it; the deleter
    // closes it on return.
    const std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> iterator(
        ubrk_open(UBRK_CHARACTER, "", QStringView(text).utf16(), static_cast<int32_t>(text.size()), &status),
        &ubrk_close);
    EXPECT_TRUE(U_SUCCESS(status));
    // ubrk_next reports only the boundaries after the start, so 0 is put in by hand; an empty text
    // gives just {0}.
    QList<qsizetype> result{0};
    for (int32_t end = ubrk_next(iterator.get()); end != UBRK_DONE; end = ubrk_next(iterator.get()))
        result.append(end);
    return result;
}

TEST(GraphemesTest, AgreesWithIcuOnMixedText)
{
    // The pieces are picked for how they act on their neighbours: the two surrogate halves stay
    // lone in most orders but form one valid pair when the high one comes directly before the low
    // one.
    const QString pieces[] = {
        u"a"_s,
        u" "_s,
        u"\u00E9"_s,
        u"\r"_s,
        u"\n"_s,
        u"\t"_s,
        u"\u0301"_s,
        u"\u200D"_s,
        u"\uFE0F"_s,
        u"\U0001F468"_s,
        u"\U0001F3FD"_s,
        u"\U0001F1E9"_s,
        u"\u1100"_s,
        u"\u1161"_s,
        u"\u11A8"_s,
        u"\uAC00"_s,
        u"\u0915"_s,
        u"\u094D"_s,
        u"\u0903"_s,
        u"\u0600"_s,
        u"\u0E33"_s,
        u"\u00AD"_s,
        u"\u65E5"_s,
        u"\u0410"_s,
        QString(QChar(0xD800)),
        QString(QChar(0xDC00)),
    };
    // The fixed seed makes each run build the same texts, so a failure can be repeated.
    QRandomGenerator random(20240314);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // The upper bound is exclusive: 1 to 15 pieces, never an empty text.
        const int length = random.bounded(1, 16);
        for (int i = 0; i < length; ++i)
            text += pieces[random.bounded(int(std::size(pieces)))];
        const QList<qsizetype> expected = icuBoundaries(text);
        ASSERT_EQ(Graphemes::boundaries(text), expected) << text.toStdString();
        // Boundaries include both ends of the text, so there is one more of them than characters.
        ASSERT_EQ(Graphemes::count(text), expected.size() - 1);
    }
}

} // namespace
