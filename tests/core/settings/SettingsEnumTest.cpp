/*
 * Pins the raw strings, case order, image names and display texts of the settings enums. The
 * helper rawValues walks allCases for an enum and collects the raw string of each case, so one
 * list comparison notices a case that is missing, added, moved or renamed. The way back from a
 * string goes through fromRawValue.
 */
#include "core/settings/SettingsEnum.h"

#include "core/settings/Keys.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// No argument mentions E, so it cannot be deduced and callers have to name it, as in
// rawValues<PinsPosition>().
template <typename E> QStringList rawValues()
{
    QStringList values;
    for (auto value : allCases<E>())
        values << rawValue(value);
    return values;
}

TEST(SettingsEnumTest, ListCasesInOrderWithRawValues)
{
    EXPECT_EQ(rawValues<PopupPosition>(),
        (QStringList{u"cursor"_s, u"statusItem"_s, u"window"_s, u"center"_s, u"lastPosition"_s}));
    EXPECT_EQ(rawValues<PinsPosition>(), (QStringList{u"top"_s, u"bottom"_s}));
    EXPECT_EQ(rawValues<SearchVisibility>(), (QStringList{u"always"_s, u"duringSearch"_s}));
    EXPECT_EQ(rawValues<SorterBy>(), (QStringList{u"lastCopiedAt"_s, u"firstCopiedAt"_s, u"numberOfCopies"_s}));
    EXPECT_EQ(rawValues<SearchMode>(), (QStringList{u"exact"_s, u"fuzzy"_s, u"regexp"_s, u"mixed"_s}));
    EXPECT_EQ(rawValues<HighlightMatch>(), (QStringList{u"color"_s, u"bold"_s, u"italic"_s, u"underline"_s}));
    EXPECT_EQ(rawValues<MenuIcon>(), (QStringList{u"pastiva"_s, u"clipboard"_s, u"scissors"_s, u"paperclip"_s}));
    EXPECT_EQ(fromRawValue<SearchMode>(u"regexp"), SearchMode::regexp);
    // Lookup is case-sensitive: "regexp" finds the case, while "Regexp" gives an empty optional.
    EXPECT_EQ(fromRawValue<SearchMode>(u"Regexp"), std::nullopt);
    EXPECT_EQ(imageName(MenuIcon::clipboard), u"clipboard.fill");
    EXPECT_EQ(imageName(MenuIcon::pastiva), u"StatusBarMenuImage");
}

TEST(SettingsEnumTest, DisplayNamesAreTheirEnglishSourceTexts)
{
    EXPECT_EQ(displayName(SorterBy::numberOfCopies), u"Number of copies");
    // Display text is independent of the stored string: this case is stored as "statusItem" but
    // shown as "Tray icon".
    EXPECT_EQ(displayName(PopupPosition::statusItem), u"Tray icon");
    EXPECT_EQ(displayName(SearchMode::regexp), u"Regex");
    EXPECT_EQ(displayName(MenuIcon::paperclip), u"Paperclip");
}

} // namespace
