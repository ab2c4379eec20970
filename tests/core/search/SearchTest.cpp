#include "core/search/Search.h"

#include "SearchFixture.h"
#include "core/search/RegexScan.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// A simple search's case: one query in one title.
struct Case {
    const char *name;
    Search::Mode mode;
    QString query;
    QString title;
    std::optional<CharacterRange> range; // none: no match
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class SearchTest : public testing::TestWithParam<Case> {
protected:
    QList<Search::SearchResult> search(Search::Mode mode, const QString &query, const Decorators &within)
    {
        m_defaults.setValue(Keys::searchMode, mode);
        return m_search.search(query, within);
    }

    // The titles of the results, in result order.
    static QStringList titles(const QList<Search::SearchResult> &results)
    {
        QStringList list;
        for (const auto &result : results)
            list.append(result.object->title());
        return list;
    }

    static Decorators decorators(const QStringList &titles)
    {
        Decorators list;
        for (const auto &title : titles)
            list.append(test::decorator(title));
        return list;
    }

    QTemporaryDir m_directory;
    Defaults m_defaults{m_directory.path()};
    Search m_search{m_defaults};
};

TEST_F(SearchTest, AnEmptyQueryReturnsEverythingInOrder)
{
    const auto items = decorators({u"b"_s, u"a"_s, QString()});
    for (const auto mode : {Search::Mode::exact, Search::Mode::fuzzy, Search::Mode::regexp, Search::Mode::mixed}) {
        const auto results = search(mode, QString(), items);
        ASSERT_EQ(results.size(), 3);
        for (qsizetype i = 0; i < results.size(); ++i)
            EXPECT_EQ(results[i], (Search::SearchResult{std::nullopt, items[i], {}}));
    }
}

TEST_P(SearchTest, FindsTheFirstOccurrence)
{
    const auto &c = GetParam();
    const auto items = decorators({c.title});
    const auto results = search(c.mode, c.query, items);
    if (!c.range) {
        EXPECT_TRUE(results.isEmpty());
        return;
    }
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0], (Search::SearchResult{std::nullopt, items[0], {*c.range}}));
}

using Mode = Search::Mode;

INSTANTIATE_TEST_SUITE_P(SimpleCases, SearchTest,
    testing::Values(Case{"exact ignores case", Mode::exact, u"abc"_s, u"xABCx"_s, CharacterRange{1, 4}},
        Case{"exact marks the first only", Mode::exact, u"ab"_s, u"cab ab ab"_s, CharacterRange{1, 3}},
        Case{"exact keeps accents", Mode::exact, u"cafe"_s, u"café"_s, std::nullopt},
        // Every letter that folds alike: the Kelvin sign is a K, Σ and ς are σ.
        Case{"exact folds beyond ASCII", Mode::exact, u"kelvin σοφός"_s, u"\u212Aelvin ΣΟΦΌΣ"_s, CharacterRange{0, 12}},
        Case{"exact folds one to one", Mode::exact, u"strasse"_s, u"STRAßE"_s, std::nullopt},
        Case{"exact beyond the BMP", Mode::exact, u"\U00010428"_s, u"x \U00010400"_s, CharacterRange{2, 3}},
        Case{"exact counts characters", Mode::exact, u"abc"_s, u"👨‍👩‍👧🇩🇪 abc"_s,
            CharacterRange{3, 6}},
        // The reader sees é here, not e: the first e is inside a character.
        Case{"exact whole characters", Mode::exact, u"e"_s, u"e\u0301 e"_s, CharacterRange{2, 3}},
        Case{"exact beyond 5000", Mode::exact, u"needle"_s, QString(5500, u'.') + u"needle"_s + QString(494, u'.'),
            CharacterRange{5500, 5506}},
        Case{"regexp matches", Mode::regexp, u"ab+c"_s, u"xabbbc"_s, CharacterRange{1, 6}},
        Case{"regexp keeps case", Mode::regexp, u"ab+c"_s, u"XABBBC"_s, std::nullopt},
        Case{"regexp speaks ICU", Mode::regexp, u"\\p{Script=Cyrillic}+"_s, u"my пароль"_s, CharacterRange{3, 9}},
        Case{"regexp invalid", Mode::regexp, u"(ab"_s, u"(ab"_s, std::nullopt},
        // A match inside a character takes in the whole character.
        Case{"regexp accent alone", Mode::regexp, u"\u0301"_s, u"cafe\u0301!"_s, CharacterRange{3, 4}},
        Case{"regexp empty match", Mode::regexp, u"x*"_s, u"abc"_s, CharacterRange{0, 0}},
        // Plain words and punctuation match as the engine matches them.
        Case{"regexp word keeps case", Mode::regexp, u"Error"_s, u"error Error"_s, CharacterRange{6, 11}},
        Case{"regexp word inside a character", Mode::regexp, u"e"_s, u"cafe\u0301 e"_s, CharacterRange{3, 4}},
        Case{"regexp word after emoji", Mode::regexp, u"ok"_s, u"👍🏽🇩🇪 ok"_s, CharacterRange{3, 5}},
        Case{"regexp plain punctuation", Mode::regexp, u"a-b: <c>"_s, u"x a-b: <c>"_s, CharacterRange{2, 10}}),
    [](const testing::TestParamInfo<Case> &param) { return test::caseName(param.param.name); });

TEST_F(SearchTest, SimpleSearchKeepsTheListOrder)
{
    const auto items = decorators({u"pinned abc"_s, u"zzz"_s, u"abc"_s, u"ABC later"_s});
    EXPECT_EQ(titles(search(Mode::exact, u"abc"_s, items)), (QStringList{u"pinned abc"_s, u"abc"_s, u"ABC later"_s}));
    EXPECT_EQ(titles(search(Mode::regexp, u"^a"_s, items)), (QStringList{u"abc"_s}));
}

TEST_F(SearchTest, FuzzyRanksByScoreAndKeepsTiesInOrder)
{
    const auto items = decorators({u"x clipboard"_s, u"clpbrd"_s, u"clipboard a"_s, u"nothing"_s, u"clipboard b"_s});
    const auto results = search(Mode::fuzzy, u"clpbrd"_s, items);
    EXPECT_EQ(titles(results), (QStringList{u"clpbrd"_s, u"clipboard a"_s, u"clipboard b"_s, u"x clipboard"_s}));
    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(results[0].score, 0.0);
    EXPECT_EQ(results[1].score, 0.5);
    EXPECT_EQ(results[3].score, 0.52);
    // Closed ranges of the matcher become half-open ones.
    EXPECT_EQ(results[1].ranges, (CharacterRanges{{0, 2}, {3, 5}, {7, 9}}));
    EXPECT_EQ(results[3].ranges, (CharacterRanges{{2, 4}, {5, 7}, {9, 11}}));
}

TEST_F(SearchTest, FuzzyFindsOnlyMatchesNearTheStart)
{
    const QString filler = u"...................................................................................."_s;
    const auto at60 = test::decorator(filler.first(60) + u"needle"_s);
    const auto at80 = test::decorator(filler.first(80) + u"needle"_s);
    const auto results = search(Mode::fuzzy, u"needle"_s, {at60, at80});
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0], (Search::SearchResult{0.6, at60, {{60, 66}}}));
}

TEST_F(SearchTest, ALongTitleIsFoundLiterallyButNotFuzzily)
{
    const auto items = decorators({QString(5500, u'.') + u"needle"_s + QString(494, u'.')});
    EXPECT_EQ(search(Mode::exact, u"needle"_s, items).size(), 1);
    EXPECT_TRUE(search(Mode::fuzzy, u"needle"_s, items).isEmpty());
}

TEST_F(SearchTest, MixedTakesTheFirstModeThatFindsAnything)
{
    const auto items = decorators({u"clipboard"_s, u"clpbrd notes"_s, u"a clip"_s});
    // Literal: only the one that holds the query, though fuzzy finds more.
    EXPECT_EQ(search(Mode::mixed, u"clpb"_s, items), (QList<Search::SearchResult>{{std::nullopt, items[1], {{0, 4}}}}));
    // No literal match: the regular expression.
    EXPECT_EQ(search(Mode::mixed, u"cl.p"_s, items),
        (QList<Search::SearchResult>{{std::nullopt, items[0], {{0, 4}}}, {std::nullopt, items[2], {{2, 6}}}}));
    // Neither literal nor a valid pattern: fuzzy, ranked.
    const auto fuzzy = search(Mode::mixed, u"clip("_s, items);
    EXPECT_EQ(titles(fuzzy), (QStringList{u"clipboard"_s, u"a clip"_s, u"clpbrd notes"_s}));
    EXPECT_EQ(fuzzy[0].score, 0.2);
}

TEST_F(SearchTest, ACatastrophicPatternReturnsWhatItFoundInTime)
{
    // Each long title makes (a+)+$ backtrack for ages; the search gives up
    // on them instead of freezing, and keeps the quick match before them.
    Decorators items{test::decorator(u"xaa"_s)};
    const auto bad = QString(5000, u'a') + u'!';
    for (int i = 0; i < 10000; ++i)
        items.append(test::decorator(bad));
    items.append(test::decorator(u"baa"_s));
    const auto results = search(Mode::regexp, u"(a+)+$"_s, items);
    EXPECT_EQ(results, (QList<Search::SearchResult>{{std::nullopt, items[0], {{1, 3}}}}));
}

// The short cuts of the search against the plain rules, on random titles
// and queries of pieces that tell them apart (letters that fold alike,
// accents alone and after a letter, pattern operators): mixed is the first
// of the three modes that finds anything, a pattern finds what the engine
// finds in each title, and ranges left for later are those found at once.
TEST_F(SearchTest, TheShortCutsAgreeWithThePlainRules)
{
    const QString titlePieces[] = {u"a"_s, u"A"_s, u"b"_s, u"e"_s, u"E"_s, u"\u0301"_s, u"e\u0301"_s, u" "_s, u"."_s,
        u"-"_s, u"😀"_s, u"k"_s, u"\u212A"_s, u"1"_s};
    const QString queryPieces[] = {u"a"_s, u"A"_s, u"b"_s, u"e"_s, u"E"_s, u"\u0301"_s, u" "_s, u"k"_s, u"-"_s, u"."_s,
        u"+"_s, u"?"_s, u"*"_s, u"("_s, u")"_s, u"|"_s, u"[ab]"_s, u"\\d"_s, u"\\."_s, u"^"_s};
    // The rules are compared, not the time: each title keeps its limit in
    // the engine's steps, but there is no deadline of wall time, which a
    // loaded machine spends elsewhere now and then, so that one of two
    // searches compared would give up on titles the other matched.
    const RegexScan::Budget withoutDeadline{RegexScan::searchBudget.titleTimeLimit, std::chrono::milliseconds::max()};
    // One store per mode: switching one store's mode writes its file.
    std::map<Mode, std::unique_ptr<Defaults>> stores;
    std::map<Mode, std::unique_ptr<Search>> searches;
    for (const auto mode : {Mode::exact, Mode::regexp, Mode::fuzzy, Mode::mixed}) {
        stores[mode] = std::make_unique<Defaults>(m_directory.path() + u'/' + QString::number(int(mode)));
        stores[mode]->setValue(Keys::searchMode, mode);
        searches[mode] = std::make_unique<Search>(*stores[mode], withoutDeadline);
    }
    auto search = [&](Mode mode, const QString &query, const Decorators &within) {
        return searches[mode]->search(query, within);
    };
    // Asked to leave the ranges, a search gives the same results, and the
    // same ranges when asked for them.
    auto expectLeftRangesAlike = [&](Mode mode, const QString &query, const Decorators &within) {
        const auto withRanges = search(mode, query, within);
        auto left = searches[mode]->search(query, within, Search::Ranges::whenAsked);
        for (auto &result : left) {
            if (result.deferredRanges)
                result.ranges = std::exchange(result.deferredRanges, nullptr)->in(result.object->title());
        }
        EXPECT_EQ(left, withRanges) << "query " << query.toStdString();
    };
    std::mt19937 random(5);
    auto make = [&](const auto &pieces, int most) {
        QString text;
        for (int i = int(random() % most); i >= 0; --i)
            text += pieces[random() % std::size(pieces)];
        return text;
    };
    int mixedFromPattern = 0;
    for (int round = 0; round < 1500; ++round) {
        Decorators items;
        for (int i = 0; i < 12; ++i)
            items.append(test::decorator(make(titlePieces, 10)));
        const QString query = make(queryPieces, 4);
        const auto exact = search(Mode::exact, query, items);
        const auto pattern = search(Mode::regexp, query, items);
        const auto fuzzy = search(Mode::fuzzy, query, items);
        const auto mixed = search(Mode::mixed, query, items);
        const auto &expected = !exact.isEmpty() ? exact : !pattern.isEmpty() ? pattern : fuzzy;
        ASSERT_EQ(mixed, expected) << "query " << query.toStdString();
        expectLeftRangesAlike(Mode::fuzzy, query, items);
        expectLeftRangesAlike(Mode::mixed, query, items);
        mixedFromPattern += exact.isEmpty() && !pattern.isEmpty();

        QList<Search::SearchResult> byEngine;
        if (const auto regex = IcuRegex::compile(query)) {
            RegexScan scan(*regex, withoutDeadline);
            for (const auto &item : items) {
                if (const auto range = scan.firstMatch(item->title()))
                    byEngine.append({std::nullopt, item, {*range}});
            }
        }
        ASSERT_EQ(pattern, byEngine) << "query " << query.toStdString();
    }
    EXPECT_GT(mixedFromPattern, 50); // the literal search found nothing, the pattern did
}

} // namespace
