/*
 * Tests the table of settings keys: their stored names and defaults, how values turn into JSON and
 * back, and which values the rules turn away. The same rules are reached by several ways: refusal
 * takes a typed value, writeProblem and readProblem take JSON, and decode gives the key's default
 * for a value it does not accept. An empty problem or refusal text means that the value is
 * accepted. The tests work on the Keys objects alone, without a settings store.
 */
#include "core/settings/Keys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// Puts the default through the key's own encode, which gives the JSON form it would have in the
// settings file.
template <typename T> QJsonValue defaultOf(const Key<T> &key)
{
    return key.encode(key.defaultValue());
}

TEST(SettingsTableTest, HasEverySettingOnceWithItsStoredNameAndDefault)
{
    EXPECT_EQ(Keys::settings().size(), 39u); // 36 settings, the pause's end and the two notification switches
    // Two keys with the same stored name would overwrite each other in the file. Here they would
    // collapse into one entry and leave the set smaller than 39.
    QSet<QString> stored;
    for (const auto *key : Keys::settings())
        stored.insert(key->storedName());
    EXPECT_EQ(stored.size(), 39);

    // A key's name and its stored name may differ. This one is size in the code and historySize in
    // the file, and Keys::find accepts either.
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

TEST(SettingsTableTest, EncodesValuesAsStored)
{
    // Both window settings are written as one JSON string that holds a bracketed pair, not as a
    // JSON array.
    EXPECT_EQ(defaultOf(Keys::windowSize), QJsonValue(u"[450,800]"_s));
    EXPECT_EQ(defaultOf(Keys::windowPosition), QJsonValue(u"[0.5,0.8]"_s));
    EXPECT_EQ(defaultOf(Keys::popupPosition), QJsonValue(u"cursor"_s));
    EXPECT_EQ(defaultOf(Keys::size), QJsonValue(200));
    EXPECT_EQ(Keys::migrations.encode({{u"2024-07-01-version-2"_s, true}}),
        QJsonValue(QJsonObject{{u"2024-07-01-version-2"_s, true}}));
    // A set is written sorted, so rewriting it does not reorder the file.
    EXPECT_EQ(Keys::enabledPasteboardTypes.encode({u"b"_s, u"a"_s}), QJsonValue(QJsonArray{u"a"_s, u"b"_s}));
    // The default is key code 33 with alt, so alt is stored as the number 0x80000.
    EXPECT_EQ(Keys::pinShortcut.encode(Keys::pinShortcut.defaultValue()),
        QJsonValue(QJsonObject{{u"keyCode"_s, 33}, {u"modifiers"_s, 0x80000}}));
}

TEST(SettingsTableTest, UndecodableValuesReadAsTheDefault)
{
    // An unknown string and a value of the wrong JSON type are handled alike: neither is an error
    // for the reader, who gets the default.
    EXPECT_EQ(Keys::popupPosition.decode(u"nowhere"_s), PopupPosition::cursor);
    EXPECT_EQ(Keys::highlightMatch.decode(42), HighlightMatch::bold);
    // Nothing is converted or rounded: the string "300" does not become 300 and 2.5 does not
    // become 2, so both read as 200.
    EXPECT_EQ(Keys::size.decode(u"300"_s), 200);
    EXPECT_EQ(Keys::size.decode(2.5), 200);
    EXPECT_EQ(Keys::windowSize.decode(u"[1]"_s), QSizeF(450, 800));
    // One element of the wrong type makes the whole array undecodable, so the valid "a" is not
    // kept by itself.
    EXPECT_EQ(Keys::ignoredApps.decode(QJsonArray{u"a"_s, 1}), QStringList());
    EXPECT_EQ(Keys::popupPosition.decode(u"center"_s), PopupPosition::center);
    EXPECT_EQ(Keys::windowSize.decode(u"[300,200.5]"_s), QSizeF(300, 200.5));
    // An empty set is a choice ("record nothing"), not a missing value.
    EXPECT_TRUE(Keys::enabledPasteboardTypes.decode(QJsonArray{}).isEmpty());
    // A removed shortcut stays removed.
    EXPECT_EQ(Keys::deleteShortcut.decode(QJsonValue::Null), std::nullopt);
}

TEST(SettingsTableTest, RangesHoldForWritesAndReadsAlike)
{
    // Keys with different value types fit in one table through KeyBase, which is why the values
    // are given as JSON.
    struct Case {
        const KeyBase &key;
        QJsonValue value;
        bool inRange;
    };
    // One bad side is enough to refuse a window size: [0,600] and [30721,600] fail on the width,
    // although 600 is accepted in [400,600]. The check interval takes 0.1 but not 0, so its lower
    // limit is not a whole number.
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
        // The value is wrapped in an array because a QJsonDocument can hold an array or an object,
        // but no bare number or string.
        SCOPED_TRACE(
            c.key.storedName().toStdString() + ' ' + QJsonDocument(QJsonArray{c.value}).toJson().toStdString());
        EXPECT_EQ(c.key.writeProblem(c.value).isEmpty(), c.inRange);
        EXPECT_EQ(c.key.readProblem(c.value).isEmpty(), c.inRange);
    }
    // An out-of-range value is replaced by the default, not moved to the nearest bound: -5 reads
    // as 200, not as 1.
    EXPECT_EQ(Keys::size.decode(-5), 200);
    EXPECT_EQ(Keys::windowSize.decode(u"[1e9,-1e9]"_s), QSizeF(450, 800));
    EXPECT_EQ(Keys::clipboardCheckInterval.decode(0), 0.5);
    EXPECT_EQ(Keys::size.refusal(0), u"must be at least 1"_s);
}

TEST(SettingsTableTest, NumberRulesCarryTheBoundsTheyKeep)
{
    // What the settings window's fields offer is what the store takes.
    const struct {
        // Typed as Key<int>, unlike the table of the previous test, because rule() and its bounds
        // are compared as integers.
        const Key<int> &key;
        // An empty maximum means that there is no upper bound. The minimum must be filled in for
        // each row, as the loop dereferences it without asking.
        std::optional<int> minimum, maximum;
    } cases[] = {
        {Keys::size, 1, std::nullopt},
        {Keys::imageMaxHeight, 1, ValueRules::maximumExtent},
        {Keys::previewDelay, 1, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.storedName().toStdString());
        EXPECT_EQ(c.key.rule().minimum, c.minimum);
        EXPECT_EQ(c.key.rule().maximum, c.maximum);
        // Bounds are inclusive. For size, 1 is accepted and 0 is refused; where a maximum exists,
        // it is accepted itself and the number after it is refused.
        EXPECT_TRUE(c.key.refusal(*c.minimum).isEmpty());
        EXPECT_FALSE(c.key.refusal(*c.minimum - 1).isEmpty());
        if (c.maximum) {
            EXPECT_TRUE(c.key.refusal(*c.maximum).isEmpty());
            EXPECT_FALSE(c.key.refusal(*c.maximum + 1).isEmpty());
        }
    }
}

TEST(SettingsTableTest, AShortcutNeedsCtrlAltOrSuperUnlessOnAFunctionKey)
{
    using enum EventModifier;
    // One ordinary key and three function keys. The ordinary key needs ctrl, alt or super held,
    // while the function keys pass with no modifier at all.
    constexpr unsigned int a = 38, f5 = 71, f12 = 96, f13 = 191;
    const struct {
        unsigned int keyCode;
        EventModifierFlags modifiers;
        bool accepted;
    } cases[] = {
        {a, {}, false},
        {a, shift, false}, // a capital A
        {a, EventModifierFlags(shift) | capsLock | numericPad, false}, // locks are not held
        {a, ctrl, true},
        {a, alt, true},
        {a, super, true},
        {a, EventModifierFlags(super) | shift, true},
        {f5, {}, true},
        {f12, shift, true},
        {f13, {}, true},
        {0, ctrl, false}, // no key
        {300, ctrl, false},
    };
    // The three shortcut settings share one rule, so every row is tried on each of them.
    for (const auto *key : {&Keys::popupShortcut, &Keys::pinShortcut, &Keys::deleteShortcut}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(key->storedName().toStdString() + ' ' + std::to_string(c.keyCode) + ' '
                + std::to_string(c.modifiers.toInt()));
            // The key's value type is optional because an empty one is a valid setting too.
            // Encoding does not check the chord, so a refused one still becomes JSON and is turned
            // away on decoding.
            const OptionalShortcut shortcut(HotkeyShortcut{c.keyCode, c.modifiers});
            EXPECT_EQ(key->refusal(shortcut).isEmpty(), c.accepted);
            // The settings file is held to the same rule: a refused chord reads as the default.
            EXPECT_EQ(key->decode(key->encode(shortcut)), c.accepted ? shortcut : key->defaultValue());
        }
        EXPECT_TRUE(key->refusal(OptionalShortcut()).isEmpty()); // removed
    }
    EXPECT_EQ(Keys::popupShortcut.refusal(OptionalShortcut(HotkeyShortcut{a, shift})),
        u"needs Ctrl, Alt or Super held with it, unless it is a function key"_s);
}

// This rule differs from the ranges above in that it holds for writes only: refusal reports a
// broken pattern that readProblem and decode let through.
TEST(SettingsTableTest, IgnorePatternsMustCompileToBeWritten)
{
    // One broken pattern refuses the whole list, even between two valid ones. The message quotes
    // that pattern and gives ICU's name for the error.
    const auto refusal = Keys::ignoreRegexp.refusal({u"fine"_s, u"(unclosed"_s, u"secret"_s});
    EXPECT_TRUE(refusal.contains(u"\"(unclosed\""_s)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(u"U_REGEX_MISMATCHED_PAREN"_s)) << refusal.toStdString();
    EXPECT_TRUE(Keys::ignoreRegexp.refusal({u"^\\d{6}$"_s, u"secret"_s}).isEmpty());
    // What is already stored stays as it is: capture skips the broken pattern
    // alone instead of falling back to no patterns at all.
    const QJsonArray stored{u"(unclosed"_s, u"secret"_s};
    EXPECT_TRUE(Keys::ignoreRegexp.readProblem(stored).isEmpty());
    EXPECT_EQ(Keys::ignoreRegexp.decode(stored), (QStringList{u"(unclosed"_s, u"secret"_s}));
}

TEST(SettingsTableTest, ShortcutsDefaultAsOnLinux)
{
    // Key codes stand beside the modifiers here, so a default that changes in either part fails
    // the comparison.
    const HotkeyShortcut popup{54, EventModifierFlags(EventModifier::super) | EventModifier::shift};
    EXPECT_EQ(Keys::popupShortcut.defaultValue(), popup);
    EXPECT_EQ(Keys::pinShortcut.defaultValue(), (HotkeyShortcut{33, EventModifier::alt}));
    EXPECT_EQ(Keys::deleteShortcut.defaultValue(), (HotkeyShortcut{22, EventModifier::alt}));
    // The stored name and the plain name lead to the same key object, so addresses are compared.
    // An unknown name gives null, which callers must check for.
    EXPECT_EQ(Keys::find(u"historySize"_s), &Keys::size);
    EXPECT_EQ(Keys::find(u"size"_s), &Keys::size);
    EXPECT_EQ(Keys::find(u"pin"_s), &Keys::pinShortcut);
    EXPECT_EQ(Keys::find(u"nonsense"_s), nullptr);
}

} // namespace
