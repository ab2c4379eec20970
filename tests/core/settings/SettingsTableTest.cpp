/*
 * Checks the fixed tables behind the settings without opening a store: the keys with their stored
 * names, defaults, encodings and limits, the enums with their raw values and display names, the
 * groups of pasteboard types, and the mapping between modifier keys and history actions. Expected
 * values are written out in full. Stored names and raw values are what a settings file contains,
 * so changing one means that files already written no longer match it.
 */
#include "core/i18n/Translations.h"
#include "core/settings/HistoryItemAction.h"
#include "core/settings/Keys.h"
#include "core/settings/StorageType.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// Encodes the default with the key's own encoder, so one comparison covers both the default and
// its stored form.
template <typename T> QJsonValue defaultOf(const Key<T> &key)
{
    return key.encode(key.defaultValue());
}

TEST(SettingsTable, HasEverySettingOnceWithItsStoredNameAndDefault)
{
    EXPECT_EQ(Keys::settings().size(), 36u); // 34 settings and the two notification switches
    // A set drops duplicates, so its size equals the number of settings only if no two share a
    // stored name.
    QSet<QString> stored;
    for (const auto *key : Keys::settings())
        stored.insert(key->storedName());
    EXPECT_EQ(stored.size(), 36);

    // A key has a name for the program and another for the file, and the two may differ; find
    // accepts either.
    EXPECT_EQ(Keys::size.name(), u"size");
    EXPECT_EQ(Keys::size.storedName(), u"historySize");
    EXPECT_EQ(Keys::size.defaultValue(), 200);
    EXPECT_EQ(Keys::clipboardCheckInterval.defaultValue(), 0.5);
    EXPECT_EQ(Keys::previewDelay.defaultValue(), 1500);
    EXPECT_EQ(Keys::imageMaxHeight.defaultValue(), 40);
    EXPECT_EQ(Keys::popupPosition.defaultValue(), PopupPosition::cursor);
    EXPECT_EQ(Keys::highlightMatch.defaultValue(), HighlightMatch::bold);
    EXPECT_EQ(Keys::sortBy.defaultValue(), SorterBy::lastCopiedAt);
    EXPECT_TRUE(Keys::showSpecialSymbols.defaultValue());
    EXPECT_FALSE(Keys::clearOnQuit.defaultValue());
    EXPECT_TRUE(Keys::notificationAlerts.defaultValue());
    EXPECT_TRUE(Keys::ignoreRegexp.defaultValue().isEmpty());
    EXPECT_EQ(Keys::ignoredPasteboardTypes.defaultValue().size(), 5);
    EXPECT_TRUE(Keys::ignoredPasteboardTypes.defaultValue().contains(u"Pasteboard generator type"_s));
    EXPECT_EQ(Keys::enabledPasteboardTypes.defaultValue().size(), 6);
}

TEST(SettingsTable, EncodesValuesAsStored)
{
    EXPECT_EQ(defaultOf(Keys::windowSize), QJsonValue(u"[450,800]"_s));
    EXPECT_EQ(defaultOf(Keys::windowPosition), QJsonValue(u"[0.5,0.8]"_s));
    EXPECT_EQ(defaultOf(Keys::popupPosition), QJsonValue(u"cursor"_s));
    EXPECT_EQ(defaultOf(Keys::size), QJsonValue(200));
    EXPECT_EQ(Keys::migrations.encode({{u"2024-07-01-version-2"_s, true}}),
        QJsonValue(QJsonObject{{u"2024-07-01-version-2"_s, true}}));
    // A set is written sorted, so rewriting it does not reorder the file.
    EXPECT_EQ(Keys::enabledPasteboardTypes.encode({u"b"_s, u"a"_s}), QJsonValue(QJsonArray{u"a"_s, u"b"_s}));
    // A shortcut is stored as its key code and its modifier bits. The default is key 33 with
    // option, so 0x80000 is the bit for option.
    EXPECT_EQ(Keys::pinShortcut.encode(Keys::pinShortcut.defaultValue()),
        QJsonValue(QJsonObject{{u"keyCode"_s, 33}, {u"modifiers"_s, 0x80000}}));
}

TEST(SettingsTable, UndecodableValuesReadAsTheDefault)
{
    EXPECT_EQ(Keys::popupPosition.decode(u"nowhere"_s), PopupPosition::cursor);
    EXPECT_EQ(Keys::highlightMatch.decode(42), HighlightMatch::bold);
    // Nothing is converted: the text "300" is not read as a number, and 2.5 is not rounded to a
    // whole size.
    EXPECT_EQ(Keys::size.decode(u"300"_s), 200);
    EXPECT_EQ(Keys::size.decode(2.5), 200);
    // A size needs two numbers; one alone rejects the whole value.
    EXPECT_EQ(Keys::windowSize.decode(u"[1]"_s), QSizeF(450, 800));
    // One element that is not a string rejects the whole list. The result is the empty default,
    // not the usable part with "a".
    EXPECT_EQ(Keys::ignoredApps.decode(QJsonArray{u"a"_s, 1}), QStringList());
    EXPECT_EQ(Keys::popupPosition.decode(u"center"_s), PopupPosition::center);
    EXPECT_EQ(Keys::windowSize.decode(u"[300,200.5]"_s), QSizeF(300, 200.5));
    // An empty set is a choice ("record nothing"), not a missing value.
    EXPECT_TRUE(Keys::enabledPasteboardTypes.decode(QJsonArray{}).isEmpty());
    // A removed shortcut stays removed.
    EXPECT_EQ(Keys::deleteShortcut.decode(QJsonValue::Null), std::nullopt);
}

TEST(SettingsTable, RangesHoldForWritesAndReadsAlike)
{
    // The key is held as a reference to the common base, so keys with different value types fit in
    // one table.
    struct Case {
        const KeyBase &key;
        QJsonValue value;
        bool inRange;
    };
    // The cases sit around the limits: a history size of 1 passes and 0 does not. For a window
    // size one bad side is enough, so [0,600] and [30721,600] fail although 600 is accepted in
    // [400,600].
    const Case cases[] = {
        {Keys::size, 1, true},
        {Keys::size, 5000, true}, // above what the settings window offers, still a history size
        {Keys::size, 0, false},
        {Keys::size, -5, false},
        {Keys::windowSize, u"[400,600]"_s, true},
        {Keys::windowSize, u"[1e9,-1e9]"_s, false},
        {Keys::windowSize, u"[0,600]"_s, false},
        {Keys::windowSize, u"[30721,600]"_s, false},
        {Keys::imageMaxHeight, 0, false},
        {Keys::clipboardCheckInterval, 0.1, true},
        {Keys::clipboardCheckInterval, 0, false},
        {Keys::clipboardCheckInterval, -1, false},
        {Keys::previewDelay, 0, false},
    };
    for (const auto &c : cases) {
        // A JSON document holds an array or an object at its top, so a bare value is wrapped in an
        // array to be printed.
        SCOPED_TRACE(
            c.key.storedName().toStdString() + ' ' + QJsonDocument(QJsonArray{c.value}).toJson().toStdString());
        // An empty text means no problem. Both directions must agree, or a value could be written
        // that the next read rejects.
        EXPECT_EQ(c.key.writeProblem(c.value).isEmpty(), c.inRange);
        EXPECT_EQ(c.key.readProblem(c.value).isEmpty(), c.inRange);
    }
    // Out of range has the same effect as undecodable: the key's default is returned, not the
    // nearest allowed value.
    EXPECT_EQ(Keys::size.decode(-5), 200);
    EXPECT_EQ(Keys::windowSize.decode(u"[1e9,-1e9]"_s), QSizeF(450, 800));
    EXPECT_EQ(Keys::clipboardCheckInterval.decode(0), 0.5);
    // refusal takes the typed value, while writeProblem above takes its JSON form.
    EXPECT_EQ(Keys::size.refusal(0), u"must be at least 1"_s);
}

TEST(SettingsTable, IgnorePatternsMustCompileToBeWritten)
{
    // Only the middle pattern is faulty. The message has to quote it and give the regular
    // expression library's error name, so the user can tell which of several to mend.
    const auto refusal = Keys::ignoreRegexp.refusal({u"fine"_s, u"(unclosed"_s, u"secret"_s});
    EXPECT_TRUE(refusal.contains(u"\"(unclosed\""_s)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(u"U_REGEX_MISMATCHED_PAREN"_s)) << refusal.toStdString();
    // In the source the backslash is doubled; the pattern itself is ^\d{6}$, exactly six digits.
    // An empty text means the list is accepted.
    EXPECT_TRUE(Keys::ignoreRegexp.refusal({u"^\\d{6}$"_s, u"secret"_s}).isEmpty());
    // What is already stored stays as it is: capture skips the broken pattern
    // alone instead of falling back to no patterns at all.
    const QJsonArray stored{u"(unclosed"_s, u"secret"_s};
    EXPECT_TRUE(Keys::ignoreRegexp.readProblem(stored).isEmpty());
    EXPECT_EQ(Keys::ignoreRegexp.decode(stored), (QStringList{u"(unclosed"_s, u"secret"_s}));
}

TEST(SettingsTable, ShortcutsDefaultAsOnLinux)
{
    const HotkeyShortcut popup{54, EventModifierFlags(EventModifier::control) | EventModifier::shift};
    EXPECT_EQ(Keys::popupShortcut.defaultValue(), popup);
    EXPECT_EQ(Keys::pinShortcut.defaultValue(), (HotkeyShortcut{33, EventModifier::option}));
    EXPECT_EQ(Keys::deleteShortcut.defaultValue(), (HotkeyShortcut{22, EventModifier::option}));
    // Compares addresses: find returns the key object itself, not a copy, whether it is asked for
    // the stored name or the program's name. An unknown name gives null, which callers have to
    // check.
    EXPECT_EQ(Keys::find(u"historySize"_s), &Keys::size);
    EXPECT_EQ(Keys::find(u"size"_s), &Keys::size);
    EXPECT_EQ(Keys::find(u"pin"_s), &Keys::pinShortcut);
    EXPECT_EQ(Keys::find(u"nonsense"_s), nullptr);
}

// Keeps the order of allCases, so comparing the lists checks the order of the cases as well as
// their spelling.
template <typename E> QStringList rawValues()
{
    QStringList values;
    for (auto value : allCases<E>())
        values << rawValue(value);
    return values;
}

TEST(SettingEnums, ListCasesInOrderWithRawValues)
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
    // Raw values are case-sensitive, and an unknown one gives nothing instead of a default; the
    // fallback is left to the key's decode.
    EXPECT_EQ(fromRawValue<SearchMode>(u"Regexp"), std::nullopt);
    // The image name is separate from the raw value: clipboard is stored as "clipboard" but drawn
    // with "clipboard.fill".
    EXPECT_EQ(imageName(MenuIcon::clipboard), u"clipboard.fill");
    EXPECT_EQ(imageName(MenuIcon::pastiva), u"StatusBarMenuImage");
}

// A translator asked directly returns an empty string for a text it does not have.
// QCoreApplication::translate would return the source text instead and hide the gap.
template <typename E> void expectShippedTexts(const QTranslator &translator)
{
    for (auto value : allCases<E>()) {
        EXPECT_FALSE(translator.translate(EnumTraits<E>::table, enumCase(value).displayKey).isEmpty())
            << EnumTraits<E>::table << " " << enumCase(value).displayKey;
    }
}

TEST(SettingEnums, DisplayNamesComeFromTheirTable)
{
    QTranslator english;
    // Loaded from the resources built into the program and not installed, so only this file can
    // answer the lookups.
    ASSERT_TRUE(english.load(u":/i18n/pastiva_en.qm"_s));
    expectShippedTexts<PopupPosition>(english);
    expectShippedTexts<PinsPosition>(english);
    expectShippedTexts<SearchVisibility>(english);
    expectShippedTexts<SorterBy>(english);
    expectShippedTexts<SearchMode>(english);
    expectShippedTexts<HighlightMatch>(english);

    EXPECT_EQ(QString::fromLatin1(EnumTraits<SorterBy>::table), u"StorageSettings");
    // The display key is not the raw value: regexp is stored as "regexp" but looked up as "Regex".
    EXPECT_EQ(QString::fromLatin1(enumCase(SearchMode::regexp).displayKey), u"Regex");
    // displayName is given no translator, so the translations are installed before it is checked.
    installTranslations();
    EXPECT_EQ(displayName(SorterBy::numberOfCopies), u"Number of copies");
    EXPECT_EQ(displayName(PopupPosition::statusItem), u"Tray icon");
}

TEST(StorageTypes, GroupsInOrder)
{
    EXPECT_EQ(StorageType::files(), QStringList{u"public.file-url"_s});
    EXPECT_EQ(StorageType::images(), (QStringList{u"public.png"_s, u"public.tiff"_s}));
    EXPECT_EQ(StorageType::text(), (QStringList{u"public.html"_s, u"public.rtf"_s, u"public.utf8-plain-text"_s}));
    // Adding lists keeps their order, so all() must list files first, then images, then text.
    EXPECT_EQ(StorageType::all(), StorageType::files() + StorageType::images() + StorageType::text());
}

// The four columns of the action table, and its inverse.
struct ActionCase {
    // The two settings pick the column; the three modifier sets are what that column must give.
    bool paste;
    bool removeFormatting;
    EventModifierFlags copy, pasteAction, pasteWithoutFormatting;
};

// Wrapped as flag sets, so that combining two with | gives another set that can be passed on as it
// is.
const auto cmd = EventModifierFlags(EventModifier::command);
const auto opt = EventModifierFlags(EventModifier::option);
const auto shift = EventModifierFlags(EventModifier::shift);

// Adds nothing of its own; the base class supplies GetParam, and the test runs once for each
// ActionCase.
class HistoryItemActionTable : public testing::TestWithParam<ActionCase> { };

TEST_P(HistoryItemActionTable, MapsBothWays)
{
    const auto c = GetParam();
    const HistoryItemActionSettings settings{c.paste, c.removeFormatting};
    EXPECT_EQ(modifierFlags(HistoryItemAction::none, settings), EventModifierFlags());
    EXPECT_EQ(modifierFlags(HistoryItemAction::copy, settings), c.copy);
    EXPECT_EQ(modifierFlags(HistoryItemAction::paste, settings), c.pasteAction);
    EXPECT_EQ(modifierFlags(HistoryItemAction::pasteWithoutFormatting, settings), c.pasteWithoutFormatting);

    // The way back: each set found above must lead to the action it came from, so within a column
    // no two actions may share a set.
    EXPECT_EQ(historyItemAction(c.copy, settings), HistoryItemAction::copy);
    EXPECT_EQ(historyItemAction(c.pasteAction, settings), HistoryItemAction::paste);
    EXPECT_EQ(historyItemAction(c.pasteWithoutFormatting, settings), HistoryItemAction::pasteWithoutFormatting);
    EXPECT_EQ(historyItemAction({}, settings), HistoryItemAction::none);
    // Command with option, and shift alone, belong to no column and must not be taken for a chord
    // that contains them.
    EXPECT_EQ(historyItemAction(cmd | opt, settings), HistoryItemAction::none);
    EXPECT_EQ(historyItemAction(shift, settings), HistoryItemAction::none);
    // Caps Lock and the keypad flag do not change what a chord means.
    EXPECT_EQ(historyItemAction(c.copy | EventModifier::capsLock | EventModifier::numericPad, settings),
        HistoryItemAction::copy);
}

// With both settings off, command copies, option pastes and option with shift pastes without
// formatting. Turning paste on swaps command and option; turning removeFormatting on moves shift
// from the unformatted paste to the plain one.
INSTANTIATE_TEST_SUITE_P(Columns, HistoryItemActionTable,
    testing::Values(ActionCase{false, false, cmd, opt, opt | shift}, ActionCase{false, true, cmd, opt | shift, opt},
        ActionCase{true, false, opt, cmd, cmd | shift}, ActionCase{true, true, opt, cmd | shift, cmd}));

TEST(HistoryItemAction, SetsOutsideTheCurrentColumnGiveNone)
{
    // With paste on, option alone copies. The added shift is not ignored, so the chord gives none
    // instead of falling back to copy; command with shift behaves the same way when paste is off.
    EXPECT_EQ(historyItemAction(opt | shift, {true, true}), HistoryItemAction::none);
    EXPECT_EQ(historyItemAction(opt | shift, {true, false}), HistoryItemAction::none);
    EXPECT_EQ(historyItemAction(cmd | shift, {false, false}), HistoryItemAction::none);
    EXPECT_EQ(historyItemAction(cmd | shift, {false, true}), HistoryItemAction::none);
}

} // namespace
