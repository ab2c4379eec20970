// The about window's links line: only the words that lead somewhere.
#include "ui/about/About.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

TEST(AboutTest, TheLinksLineHasOnlyTheWordsWithAnAddress)
{
    // Fragments in `shown` must appear and those in `left` must not. The shown ones include the
    // closing tag, so the word has to be a link's text; the left ones are bare, so the word may
    // not remain as plain text either. A single link has no divider (U+2502) beside it.
    const struct {
        const char *name;
        About::Links links;
        QStringList shown, left;
    } cases[] = {
        {"all", {u"https://example.org"_s, u"https://example.org/src"_s, u"help@example.org"_s},
            {u">Website</a>"_s, u">GitHub</a>"_s, u"href=\"mailto:help@example.org\">Support</a>"_s}, {}},
        {"the website only", {u"https://example.org"_s, {}, {}}, {u">Website</a>"_s},
            {u"GitHub"_s, u"Support"_s, u"\u2502"_s}},
        {"none", {}, {}, {u"Website"_s, u"GitHub"_s, u"Support"_s, u"\u2502"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto credits = About(c.links).credits();
        for (const auto &word : c.shown)
            EXPECT_TRUE(credits.contains(word)) << word.toStdString();
        for (const auto &word : c.left)
            EXPECT_FALSE(credits.contains(word)) << word.toStdString();
        // Expected in every case, even with no links.
        EXPECT_TRUE(credits.contains(u"Thanks to everyone"_s));
    }
}

} // namespace
