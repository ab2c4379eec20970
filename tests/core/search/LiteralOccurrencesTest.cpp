#include "core/search/LiteralOccurrences.h"

#include "SearchFixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// Every occurrence, overlapping ones too, by comparing at every position with
// the string class's own case-insensitive comparison.
CharacterRanges referenceOccurrences(const QString &text, const QString &query)
{
    const auto boundaries = Graphemes::boundaries(text);
    CharacterRanges ranges;
    for (qsizetype start = 0; start + 1 < boundaries.size(); ++start) {
        const qsizetype at = boundaries[start];
        const qsizetype end = boundaries.indexOf(at + query.size());
        if (end > start && QStringView(text).sliced(at, query.size()).compare(query, Qt::CaseInsensitive) == 0)
            ranges.append({start, end});
    }
    return ranges;
}

TEST(LiteralOccurrencesTest, FindsWhatACharacterByCharacterComparisonFinds)
{
    // Letters with several forms that fold alike, accents precomposed and
    // combining, a letter beyond the BMP.
    const QStringList pieces{u"a"_s, u"A"_s, u"k"_s, u"K"_s, u"\u212A"_s, u"σ"_s, u"Σ"_s, u"ς"_s, u"é"_s, u"e"_s,
        u"\u0301"_s, u"\U00010400"_s, u"\U00010428"_s};
    std::mt19937 random(42);
    auto randomText = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += pieces[std::uniform_int_distribution<int>(0, int(pieces.size()) - 1)(random)];
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString query = randomText(std::uniform_int_distribution<int>(1, 3)(random));
        // Now and then a long text, beyond the stretch first looked at.
        const QString text = randomText(std::uniform_int_distribution<int>(0, round % 10 == 0 ? 400 : 40)(random));
        SCOPED_TRACE(query.toStdString() + " in " + text.toStdString());
        const LiteralPattern pattern(query);
        LiteralOccurrences occurrences(text, pattern);
        CharacterRanges found;
        while (const auto range = occurrences.next())
            found.append(*range);
        ASSERT_EQ(found, referenceOccurrences(text, query));
    }
}

} // namespace
