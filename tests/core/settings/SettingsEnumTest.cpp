#include "core/settings/SettingsEnum.h"

#include "core/i18n/Translations.h"
#include "core/settings/Keys.h"

#include <QTranslator>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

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
    EXPECT_EQ(fromRawValue<SearchMode>(u"Regexp"), std::nullopt);
    EXPECT_EQ(imageName(MenuIcon::clipboard), u"clipboard.fill");
    EXPECT_EQ(imageName(MenuIcon::pastiva), u"StatusBarMenuImage");
}

template <typename E> void expectShippedTexts(const QTranslator &translator)
{
    for (auto value : allCases<E>()) {
        EXPECT_FALSE(translator.translate(EnumTraits<E>::table, enumCase(value).displayKey).isEmpty())
            << EnumTraits<E>::table << " " << enumCase(value).displayKey;
    }
}

TEST(SettingsEnumTest, DisplayNamesComeFromTheirTable)
{
    QTranslator english;
    ASSERT_TRUE(english.load(u":/i18n/pastiva_en.qm"_s));
    expectShippedTexts<PopupPosition>(english);
    expectShippedTexts<PinsPosition>(english);
    expectShippedTexts<SearchVisibility>(english);
    expectShippedTexts<SorterBy>(english);
    expectShippedTexts<SearchMode>(english);
    expectShippedTexts<HighlightMatch>(english);

    EXPECT_EQ(QString::fromLatin1(EnumTraits<SorterBy>::table), u"StorageSettings");
    EXPECT_EQ(QString::fromLatin1(enumCase(SearchMode::regexp).displayKey), u"Regex");
    installTranslations();
    EXPECT_EQ(displayName(SorterBy::numberOfCopies), u"Number of copies");
    EXPECT_EQ(displayName(PopupPosition::statusItem), u"Tray icon");
}

} // namespace
