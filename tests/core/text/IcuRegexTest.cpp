/*
 * Compiles patterns and searches short texts with them, checking for found, not found and out of
 * time. A malformed pattern compiles to a result that tests false, so it has to be looked at
 * before it is searched with.
 */
#include "core/text/IcuRegex.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

TEST(IcuRegexTest, SpeaksIcuSyntax)
{
    EXPECT_FALSE(IcuRegex::compile(u"(unclosed"_s));
    const auto card = IcuRegex::compile(u"\\b\\d{4}(?:[ -]?\\d{4}){3}\\b"_s);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->search(u"my card 4111 1111 1111 1111 thanks"_s), IcuRegex::Result::found);
    EXPECT_EQ(card->search(u"4111"_s), IcuRegex::Result::notFound);
    // The pair is start and length: the number begins after "ab " at 3, and 16 digits with 3
    // hyphens make 19.
    EXPECT_EQ(card->firstMatch(u"ab 4111-1111-1111-1111"_s), (std::pair<qsizetype, qsizetype>{3, 19}));
    // Case-sensitive unless asked, and ICU's own constructs work.
    EXPECT_EQ(IcuRegex::compile(u"secret"_s)->search(u"SECRET"_s), IcuRegex::Result::notFound);
    EXPECT_EQ(IcuRegex::compile(u"secret"_s, true)->search(u"SECRET"_s), IcuRegex::Result::found);
    EXPECT_EQ(IcuRegex::compile(u"\\p{Script=Cyrillic}+"_s)->search(u"пароль"_s), IcuRegex::Result::found);
}

TEST(IcuRegexTest, ACatastrophicPatternRunsOutOfTime)
{
    const auto regex = IcuRegex::compile(u"(a+)+$"_s);
    ASSERT_TRUE(regex);
    // The run of a's can be split between the two nested + in exponentially many ways, and the "!"
    // makes them all fail at $.
    EXPECT_EQ(regex->search(QString(40, u'a') + u'!', 5), IcuRegex::Result::timedOut);
}
