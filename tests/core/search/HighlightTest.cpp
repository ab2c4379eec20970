/*
 * Checks how a decorator turns a query and character ranges into an attributed title, and when it
 * signals a change. Ranges are half-open and count visible characters, not UTF-16 units.
 * highlight() takes the style as an argument or, without one, from the settings. Ranges come
 * either as a list or as an object asked for them later, and both ways must give the same title
 * and the same signals.
 */
#include "SearchFixture.h"
#include "core/presentation/HistoryItemDecorator.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// The decorator reads the settings of its context.
class HighlightTest : public testing::Test {
protected:
    // The tests reach these defaults through a shared function, so a style left set here could
    // carry over into the next test.
    ~HighlightTest() override { test::decoratorDefaults().reset(Keys::highlightMatch); }
};

TEST_F(HighlightTest, MarksTheRangesInTheChosenStyle)
{
    // The family emoji counts as one character, so the first "abc" is {2, 5}: emoji 0, space 1,
    // letters 2 to 4. The range {3, 4} lies inside it and is kept as given, not merged.
    const auto decorator = test::decorator(u"👨‍👩‍👧 abc abc"_s);
    for (const auto style :
        {HighlightMatch::color, HighlightMatch::bold, HighlightMatch::italic, HighlightMatch::underline}) {
        test::decoratorDefaults().setValue(Keys::highlightMatch, style);
        decorator->highlight(u"abc"_s, {{2, 5}, {3, 4}});
        EXPECT_EQ(
            decorator->attributedTitle(), (AttributedTitle{u"👨‍👩‍👧 abc abc"_s, {{2, 5}, {3, 4}}, style}));
    }
}

TEST_F(HighlightTest, AnEmptyQueryOrTitleClearsTheMarks)
{
    const auto decorator = test::decorator(u"abc"_s);
    decorator->highlight(u"b"_s, {{1, 2}});
    // Without a mark in place first, the clearing below would be no change and the count of one
    // would prove nothing.
    ASSERT_TRUE(decorator->attributedTitle());
    int changes = 0;
    QObject::connect(decorator.get(), &HistoryItemDecorator::attributedTitleChanged, [&] { ++changes; });
    // The range is still passed: the empty query alone is enough to clear the marks.
    decorator->highlight(QString(), {{1, 2}});
    EXPECT_FALSE(decorator->attributedTitle());
    EXPECT_EQ(changes, 1);

    const auto untitled = test::decorator(QString());
    untitled->highlight(u"b"_s, {});
    EXPECT_FALSE(untitled->attributedTitle());
}

TEST_F(HighlightTest, MarksOnlyWithinTheShownCharacters)
{
    // 600 characters, each of two UTF-16 units: the cut is in characters.
    QString title;
    // The decomposed form is the letter e followed by a combining accent, two units that a reader
    // sees as one character.
    for (int i = 0; i < 600; ++i)
        title += u"é"_s.normalized(QString::NormalizationForm_D);
    const auto decorator = test::decorator(title);
    // The cut falls after character 501. The range {498, 501} ends right on it and stays, while
    // {499, 502} passes it by one and is dropped whole, not shortened.
    decorator->highlight(u"x"_s, {{10, 13}, {498, 501}, {499, 502}, {550, 553}});
    const auto &attributed = decorator->attributedTitle();
    ASSERT_TRUE(attributed);
    EXPECT_EQ(attributed->text, title.first(1002)); // the first 501 characters
    EXPECT_EQ(attributed->marked, (CharacterRanges{{10, 13}, {498, 501}}));
}

TEST_F(HighlightTest, TellsOfAChangeOnlyWhenTheDrawnTitleChanges)
{
    // 600 characters, of which 501 are drawn: marks beyond are not.
    const auto decorator = test::decorator(QString(600, u'a'));
    int changes = 0;
    QObject::connect(decorator.get(), &HistoryItemDecorator::attributedTitleChanged, [&] { ++changes; });
    // The steps build on each other: each is compared with the title the step before it left, so
    // reordering them changes the expected counts. In the fourth, {500, 501} is the last drawn
    // character, which makes it a visible change.
    const struct {
        QString query;
        CharacterRanges ranges;
        HighlightMatch style;
        int changes;
    } steps[] = {
        {u"a"_s, {{0, 1}, {550, 551}}, HighlightMatch::bold, 1}, // marked where it was plain
        {u"a"_s, {{0, 1}, {550, 551}}, HighlightMatch::bold, 0},
        {u"a"_s, {{0, 1}, {560, 561}}, HighlightMatch::bold, 0}, // changed beyond the drawn part only
        {u"a"_s, {{0, 1}, {500, 501}}, HighlightMatch::bold, 1},
        {u"a"_s, {{0, 1}, {500, 501}}, HighlightMatch::italic, 1},
        {u"aa"_s, {{0, 2}, {500, 501}}, HighlightMatch::italic, 1},
        {QString(), {}, HighlightMatch::italic, 1}, // cleared
        {QString(), {{0, 1}}, HighlightMatch::bold, 0}, // plain either way
    };
    for (const auto &step : steps) {
        changes = 0;
        decorator->highlight(step.query, step.ranges, step.style);
        EXPECT_EQ(changes, step.changes) << step.ranges.size() << " ranges, style " << int(step.style);
    }
}

TEST_F(HighlightTest, TheMarksStayOnTheTitleTheSearchSawUntilTheNext)
{
    const auto decorator = test::decorator(u"abc"_s);
    decorator->highlight(u"b"_s, {{1, 2}}, HighlightMatch::bold);
    decorator->setTitle(u"xyz and more"_s);
    EXPECT_EQ(decorator->attributedTitle(), (AttributedTitle{u"abc"_s, {{1, 2}}, HighlightMatch::bold}));
    int changes = 0;
    QObject::connect(decorator.get(), &HistoryItemDecorator::attributedTitleChanged, [&] { ++changes; });
    // The arguments equal those of the first call, yet the signal must come, because the title
    // underneath is now another one. Comparing only query, ranges and style would miss this.
    decorator->highlight(u"b"_s, {{1, 2}}, HighlightMatch::bold);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(decorator->attributedTitle(), (AttributedTitle{u"xyz and more"_s, {{1, 2}}, HighlightMatch::bold}));
}

// Ranges a search left for later, counting how often they are found.
class CountedRanges final : public DeferredRanges {
public:
    explicit CountedRanges(CharacterRanges ranges)
        : m_ranges(std::move(ranges))
    {
    }
    CharacterRanges in(const QString &) const override
    {
        // Counting inside a const method is why the counter is mutable. The title passed in is
        // ignored, so the same ranges come back for any text.
        ++found;
        return m_ranges;
    }
    mutable int found = 0;

private:
    CharacterRanges m_ranges;
};

TEST_F(HighlightTest, RangesLeftForLaterAreFoundOnlyForATitleThatIsDrawn)
{
    const auto ranges = std::make_shared<CountedRanges>(CharacterRanges{{1, 2}});
    const auto notDrawn = test::decorator(u"abc"_s);
    // Two searches pass without anyone reading the title, so neither may ask for ranges. The first
    // read finds them for the latest search, and the second read reuses that result, leaving the
    // count at one.
    notDrawn->highlight(u"b"_s, ranges, HighlightMatch::bold);
    notDrawn->highlight(u"bc"_s, ranges, HighlightMatch::bold);
    EXPECT_EQ(ranges->found, 0);
    EXPECT_EQ(notDrawn->attributedTitle(), (AttributedTitle{u"abc"_s, {{1, 2}}, HighlightMatch::bold}));
    EXPECT_EQ(notDrawn->attributedTitle(), (AttributedTitle{u"abc"_s, {{1, 2}}, HighlightMatch::bold}));
    EXPECT_EQ(ranges->found, 1);

    // A drawn row follows the changes: they are told exactly, as with ranges given at once.
    const auto drawn = test::decorator(u"abc"_s);
    int changes = 0;
    QObject::connect(drawn.get(), &HistoryItemDecorator::attributedTitleChanged, [&] { ++changes; });
    drawn->highlight(u"b"_s, CharacterRanges{{1, 2}}, HighlightMatch::bold);
    // These ranges come out as {1, 2} again, so no signal may follow. Knowing that takes finding
    // them during the call, unlike above, where nothing was connected to the signal.
    drawn->highlight(u"b"_s, ranges, HighlightMatch::bold);
    EXPECT_EQ(changes, 1);
    drawn->highlight(u"bc"_s, std::make_shared<CountedRanges>(CharacterRanges{{1, 3}}), HighlightMatch::bold);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(drawn->attributedTitle(), (AttributedTitle{u"abc"_s, {{1, 3}}, HighlightMatch::bold}));
}

} // namespace
