#include "core/search/RequiredText.h"

#include "core/text/IcuRegex.h"

#include <gtest/gtest.h>

#include <random>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

TEST(RequiredTextTest, IsTheLongestRunOfPlainCharactersEveryMatchHolds)
{
    const struct {
        QString pattern;
        QString required;
    } cases[] = {
        {u"err(or)?\\s+\\d+"_s, u"err"_s},
        {u"ab+c"_s, u"ab"_s}, // "abbc" matches
        {u"colou?r"_s, u"colo"_s},
        {u"a{0}bc"_s, u"bc"_s},
        {u"x{2,}yz"_s, u"yz"_s},
        {u"\\d+ apples"_s, u" apples"_s},
        {u"a\\.b\\$"_s, u"a.b$"_s},
        {u"[abc]def"_s, u"def"_s},
        {u"(a|b)cd"_s, u"cd"_s},
        {u"(?:ab)+cd(?=e)"_s, u"cd"_s},
        {u"😀ab"_s, u"ab"_s},
        // Nothing is required, or the reading cannot tell what is.
        {u"ab|cd"_s, QString()},
        {u"(?i)abc"_s, QString()},
        {u"(?x)a b c"_s, QString()},
        {u"\\Qa.b\\E"_s, QString()},
        {u"\\p{L}abc"_s, QString()},
        {u"\\x41bc"_s, QString()},
        {u"(a)\\1bc"_s, QString()},
        {u"[]a]bc"_s, QString()},
        {u"a*"_s, QString()},
    };
    for (const auto &[pattern, required] : cases)
        EXPECT_EQ(RequiredText::of(pattern), required) << pattern.toStdString();
}

// Random patterns of the pieces the reading knows and of those it gives up
// on, over texts of the same few characters: whenever the engine finds a
// match, the text holds what the pattern is said to require.
TEST(RequiredTextTest, EveryTextWithAMatchHoldsIt)
{
    const QString pieces[] = {u"a"_s, u"b"_s, u"c"_s, u" "_s, u"."_s, u"\\."_s, u"\\d"_s, u"\\s"_s, u"\\b"_s, u"^"_s,
        u"$"_s, u"?"_s, u"*"_s, u"+"_s, u"??"_s, u"+?"_s, u"{0}"_s, u"{1}"_s, u"{2,}"_s, u"{0,2}"_s, u"("_s, u")"_s,
        u"(?:"_s, u"(?="_s, u"(?!"_s, u"(?<="_s, u"|"_s, u"[ab]"_s, u"[^a]"_s, u"[[ab]c]"_s, u"[a\\]]"_s, u"(?i)"_s,
        u"\\Q"_s, u"\\E"_s, u"\\1"_s, u"1"_s};
    const QString letters = u"abc .1]"_s;
    std::mt19937 random(17);
    int required = 0;
    int checked = 0;
    for (int round = 0; round < 20000; ++round) {
        QString pattern;
        const int length = 1 + int(random() % 8);
        for (int i = 0; i < length; ++i)
            pattern += pieces[random() % std::size(pieces)];
        const auto regex = IcuRegex::compile(pattern);
        if (!regex)
            continue;
        const QString needed = RequiredText::of(pattern);
        required += !needed.isEmpty();
        for (int t = 0; t < 20; ++t) {
            QString text;
            const int size = int(random() % 12);
            for (int i = 0; i < size; ++i)
                text += letters[int(random() % letters.size())];
            if (regex->search(text) == IcuRegex::Result::found) {
                ++checked;
                ASSERT_TRUE(text.contains(needed))
                    << "pattern " << pattern.toStdString() << " requires \"" << needed.toStdString()
                    << "\" but matches \"" << text.toStdString() << '"';
            }
        }
    }
    // Enough patterns with something required, and matches to check them.
    EXPECT_GT(required, 1000);
    EXPECT_GT(checked, 20000);
}

} // namespace
