#include "core/search/RegexScan.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString catastrophic = QString(5000, u'a') + u'!';

TEST(RegexScanTest, GivesUpOnSlowTitlesAndThenOnTheRest)
{
    const auto regex = IcuRegex::compile(u"(a+)+$"_s);
    ASSERT_TRUE(regex);
    RegexScan scan(*regex, {1, 50ms});
    EXPECT_EQ(scan.firstMatch(u"xaa"_s), (CharacterRange{1, 3}));
    qsizetype titles = 0;
    while (scan.skipped() == 0 && titles < 1'000'000) {
        EXPECT_FALSE(scan.firstMatch(catastrophic));
        ++titles;
    }
    EXPECT_EQ(scan.skipped(), 1); // the deadline passed, long before the last title
    EXPECT_EQ(scan.timedOut(), titles - 1);
    EXPECT_FALSE(scan.firstMatch(u"xaa"_s)); // not tried any more
    EXPECT_EQ(scan.skipped(), 2);
}

TEST(RegexScanTest, TheDeadlineStopsEvenOneTitle)
{
    // No limit per title (0): only the deadline can end this match.
    const auto regex = IcuRegex::compile(u"(a+)+$"_s);
    ASSERT_TRUE(regex);
    RegexScan scan(*regex, {0, 50ms});
    EXPECT_FALSE(scan.firstMatch(catastrophic));
    EXPECT_EQ(scan.timedOut(), 1);
    EXPECT_EQ(scan.skipped(), 0);
}

} // namespace
