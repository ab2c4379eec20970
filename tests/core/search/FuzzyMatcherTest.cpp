#include "core/search/FuzzyMatcher.h"

#include "SearchFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace pastiva {
inline void PrintTo(const FuzzyMatcher::ClosedRange &range, std::ostream *out)
{
    *out << '[' << range.first << ", " << range.last << ']';
}
} // namespace pastiva

namespace {

using Ranges = QList<FuzzyMatcher::ClosedRange>;

const FuzzyMatcher::Options searchOptions{.location = 0, .distance = 100, .threshold = 0.7, .maxPatternLength = 32};

QString dots(qsizetype count)
{
    return QString(count, u'.');
}

struct Case {
    const char *name;
    QString query;
    QString text;
    std::optional<double> score; // none: no match
    Ranges ranges;
    qsizetype characterLimit = 5001;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class FuzzyMatcherTest : public testing::TestWithParam<Case> { };

TEST_P(FuzzyMatcherTest, ScoresAndMarks)
{
    const auto &c = GetParam();
    const FuzzyMatcher matcher(searchOptions);
    auto pattern = matcher.prepare(c.query);
    const auto match = matcher.search(pattern, c.text, c.characterLimit);
    ASSERT_EQ(match.has_value(), c.score.has_value());
    if (!match)
        return;
    EXPECT_DOUBLE_EQ(match->score, *c.score);
    EXPECT_EQ(match->ranges, c.ranges);
}

const QString alphabet32 = u"abcdefghijklmnopqrstuvwxyz012345"_s;
const QString sentence = u"the quick brown fox jumps over the lazy dog"_s; // longer than the word

INSTANTIATE_TEST_SUITE_P(Cases, FuzzyMatcherTest,
    testing::Values(Case{"dropped letters", u"clpbrd"_s, u"clipboard"_s, 0.5, {{0, 1}, {3, 4}, {7, 8}}},
        Case{"either case", u"CLIP"_s, u"Clipboard"_s, 0.0, {{0, 3}}},
        // Each character between the start and the match costs 1/100.
        Case{"exact at 60", u"needle"_s, dots(60) + u"needle"_s, 0.6, {{60, 65}}},
        Case{"exact at 70", u"needle"_s, dots(70) + u"needle"_s, 0.7, {{70, 75}}},
        Case{"exact at 71", u"needle"_s, dots(71) + u"needle"_s, std::nullopt, {}},
        Case{"exact at 80", u"needle"_s, dots(80) + u"needle"_s, std::nullopt, {}},
        // An error costs 1/6 of the six-letter query: the limit moves to 53.
        Case{"one error at 50", u"needle"_s, dots(50) + u"neexle"_s, 2.0 / 3, {{50, 52}, {54, 55}}},
        // The farthest start for one error, and the match runs one longer.
        Case{"an insertion at the edge", u"needle"_s, dots(53) + u"neexdle"_s, 418.0 / 600, {{53, 55}, {57, 59}}},
        Case{"one error at 55", u"needle"_s, dots(55) + u"neexle"_s, std::nullopt, {}},
        Case{"a full word", alphabet32, dots(5) + u"ABCDEFGHIJ#LMNOPQRSTUVWXYZ012345"_s, 1.0 / 32 + 0.05,
            {{5, 14}, {16, 36}}},
        // Offsets count what the reader sees as one character.
        Case{"after emoji", u"café"_s, u"🇩🇪👨‍👩‍👧 CAFÉ"_s, 0.03, {{3, 6}}},
        Case{"combining accents", u"cafe\u0301"_s, u"x CAFE\u0301"_s, 0.02, {{2, 5}}},
        Case{"composed is not decomposed", u"café"_s, u"cafe\u0301"_s, 0.25, {{0, 2}}},
        Case{"only the given prefix", u"needle"_s, u"needle and more"_s, 0.5, {{0, 2}}, 3},
        Case{"empty text", u"a"_s, QString(), std::nullopt, {}},
        // Longer queries are matched literally, scored by position alone.
        Case{"long query", sentence, u"0123456789"_s + sentence.toUpper(), 0.1, {{10, 52}}},
        Case{"long query with a typo", sentence, sentence.chopped(3) + u"cog"_s, std::nullopt, {}},
        Case{"long query too far in", sentence, dots(71) + sentence, std::nullopt, {}}),
    [](const testing::TestParamInfo<Case> &param) { return test::caseName(param.param.name); });

// The best candidate by its definition, by brute force: for every start, the
// fewest edits that turn some text from there into the query; the lowest
// cost wins, of equal costs the one with fewer edits. `equal` is the most
// query characters an alignment with those edits keeps.
struct Reference {
    qsizetype cost = 0;
    qsizetype start = 0;
    qsizetype errors = 0;
    qsizetype equal = 0;
};

std::optional<Reference> reference(const QString &query, const QString &text)
{
    const QString p = query.toLower();
    const QString t = text.toLower();
    const qsizetype m = p.size();
    constexpr qsizetype edit = 64; // more than any number of equal characters
    std::optional<Reference> best;
    for (qsizetype start = 0; start < t.size() && start * m <= 70 * m; ++start) {
        const qsizetype columns = std::min(t.size() - start, 2 * m) + 1;
        std::vector<qsizetype> row(columns), next(columns);
        for (qsizetype k = 0; k < columns; ++k)
            row[k] = k * edit;
        for (qsizetype i = 1; i <= m; ++i) {
            next[0] = i * edit;
            for (qsizetype k = 1; k < columns; ++k) {
                const qsizetype diagonal = row[k - 1] + (p[i - 1] == t[start + k - 1] ? -1 : edit);
                next[k] = std::min({diagonal, row[k] + edit, next[k - 1] + edit});
            }
            std::swap(row, next);
        }
        const qsizetype value = *std::min_element(row.begin(), row.end());
        const qsizetype errors = (value + edit - 1) / edit;
        const qsizetype cost = errors * 100 + start * m;
        if (cost <= 70 * m && (!best || cost < best->cost || (cost == best->cost && errors < best->errors)))
            best = Reference{cost, start, errors, errors * edit - value};
    }
    return best;
}

// The text with up to three random edits.
QString edited(QString text, std::mt19937 &random)
{
    const int edits = std::uniform_int_distribution<int>(0, 3)(random);
    for (int i = 0; i < edits; ++i) {
        const auto at = std::uniform_int_distribution<qsizetype>(0, text.size())(random);
        switch (random() % 3) {
        case 0:
            text.insert(at, u'x');
            break;
        case 1:
            if (at < text.size())
                text.remove(at, 1);
            break;
        default:
            if (at < text.size())
                text[at] = u'x';
            break;
        }
    }
    return text;
}

TEST_F(FuzzyMatcherTest, AgreesWithTheScoreByBruteForce)
{
    const FuzzyMatcher matcher(searchOptions);
    std::mt19937 random(20240611);
    const QString letters = u"abcA"_s; // few letters, so most texts hold near matches
    auto randomText = [&](qsizetype length) {
        QString text;
        for (qsizetype i = 0; i < length; ++i)
            text.append(letters[std::uniform_int_distribution<int>(0, int(letters.size()) - 1)(random)]);
        return text;
    };
    for (int round = 0; round < 1500; ++round) {
        const qsizetype length = round % 10 == 0 ? std::uniform_int_distribution<int>(1, 32)(random)
                                                 : std::uniform_int_distribution<int>(1, 8)(random);
        const QString query = randomText(length);
        // Every other text hides an edited copy of the query in filler, at
        // the far end of where candidates may start.
        const QString text = round % 2 == 0 ? randomText(std::uniform_int_distribution<int>(0, 120)(random))
                                            : dots(std::uniform_int_distribution<int>(30, 75)(random))
                + edited(query, random) + dots(std::uniform_int_distribution<int>(0, 3)(random));
        SCOPED_TRACE(query.toStdString() + " in " + text.toStdString());

        auto pattern = matcher.prepare(query);
        const auto match = matcher.search(pattern, text, 5001);
        const auto expected = reference(query, text);
        ASSERT_EQ(match.has_value(), expected.has_value());
        if (!match)
            continue;
        EXPECT_DOUBLE_EQ(match->score, double(expected->cost) / double(length * 100));

        // The marked characters are query characters, in the query's order,
        // in ascending separate ranges within the best candidate, as many as
        // its best alignment keeps.
        QString marked;
        qsizetype previousLast = -2;
        for (const auto &range : match->ranges) {
            ASSERT_GT(range.first, previousLast + 1);
            ASSERT_GE(range.first, expected->start);
            ASSERT_LE(range.first, range.last);
            ASSERT_LT(range.last, text.size());
            marked += text.mid(range.first, range.last - range.first + 1).toLower();
            previousLast = range.last;
        }
        const QString lowered = query.toLower();
        qsizetype at = 0;
        for (const QChar character : marked) {
            at = lowered.indexOf(character, at);
            ASSERT_GE(at, 0) << "marked " << marked.toStdString();
            ++at;
        }
        EXPECT_EQ(marked.size(), expected->equal);
    }
}

} // namespace
