/*
 * Checks the two functions that shorten the search text, by a word and by a character.
 */
#include "core/popup/KeyHandlingView.h"

#include <QString>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

TEST(KeyHandlingViewTest, ErasesCharactersAndWordsOfTheSearch)
{
    // Runs of spaces collapse and one space stays after the remaining words; text of spaces alone
    // becomes empty.
    const std::pair<QString, QString> words[] = {
        {u"one two"_s, u"one "_s},
        {u"one"_s, u""_s},
        {u"   "_s, u""_s},
        {u"one   two   three"_s, u"one two "_s},
    };
    for (const auto &[text, expected] : words)
        EXPECT_EQ(KeyHandlingView::withoutLastWord(text), expected) << text.toStdString();
    // The family emoji is several joined code points but must go as one character.
    EXPECT_EQ(KeyHandlingView::withoutLastCharacter(u"ab👨‍👩‍👧"_s), u"ab"_s);
    EXPECT_EQ(KeyHandlingView::withoutLastCharacter(QString()), QString());
}

} // namespace
