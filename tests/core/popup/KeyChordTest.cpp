/*
 * Checks how a pressed key and its modifiers become one KeyChord, given the recorded shortcuts and
 * the keyboard layout. The fixture holds a settings store in a temporary home and a fake layout
 * mapper, and both are passed into each classification. A test therefore changes a result by
 * recording a shortcut or switching the layout first, then classifying again. Most tests are
 * tables of cases; the remaining checks cover the lookups that turn a recorded shortcut into a key
 * and modifiers.
 */
#include "core/popup/KeyChord.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "platform/fake/FakeKeyCodeMapper.h"
#include "support/TemporaryHome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace pastiva {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// KeyChord. Without it a failed comparison would not show the chord's name.
void PrintTo(KeyChord chord, std::ostream *out)
{
    // Indexed by the enumerator's number, so the order must be that of KeyChord. An enumerator
    // added there needs its name at the same place here, or failures print a wrong name or read
    // past the end.
    static const char *const names[] = {"runClear", "runClearAll", "emptySearch", "deleteSelected",
        "eraseSearchCharacter", "eraseSearchWord", "otherWithModifier", "stepDown", "jumpToEnd", "stepUp",
        "jumpToStart", "showSettings", "togglePinOfSelected", "chooseSelected", "dismiss", "otherPlain"};
    *out << names[static_cast<int>(chord)];
}
} // namespace pastiva

namespace {

constexpr EventModifierFlags none;
constexpr EventModifierFlags shift{EventModifier::shift};
constexpr EventModifierFlags super{EventModifier::super};
constexpr EventModifierFlags alt{EventModifier::alt};
constexpr EventModifierFlags ctrl{EventModifier::ctrl};
constexpr EventModifierFlags capsLock{EventModifier::capsLock};
constexpr EventModifierFlags numericPad{EventModifier::numericPad};

// Keycodes stand for a physical key, so the names hold only for the mapper's initial layout.
// Switching the layout changes what a key types, not its number.
constexpr unsigned int keyCodeN = 57;
constexpr unsigned int keyCodeComma = 59;
constexpr unsigned int keyCodeY = 29; // Z on German

class KeyChordTest : public testing::Test {
protected:
    test::TemporaryHome m_home;
    // Built from m_home's path, so it has to be declared after m_home; it is then also destroyed
    // before the temporary directory.
    Defaults m_defaults{m_home.configHome() + u"/Pastiva"_s};
    FakeKeyCodeMapper m_mapper;

    // An empty shortcut is stored as "no shortcut" and does not bring the default back: with
    // delete recorded as empty, Alt+BackSpace is otherWithModifier.
    void record(const Key<OptionalShortcut> &name, OptionalShortcut shortcut)
    {
        // ASSERT in a helper returns from the helper only. The calling test is marked as failed
        // but runs on.
        ASSERT_TRUE(m_defaults.setValue(name, shortcut).ok());
    }
    KeyChord classify(Qt::Key key, EventModifierFlags flags) const
    {
        return keyChord(key, flags, m_defaults, m_mapper);
    }
};

TEST_F(KeyChordTest, ClassifiesKeysWithTheDefaultShortcuts)
{
    struct Case {
        Qt::Key key;
        EventModifierFlags flags;
        KeyChord expected;
    };
    // Unmatched keys fall into two groups, and Shift alone still counts as plain: Shift+A is
    // otherPlain, Alt+1 otherWithModifier. How strictly modifiers are compared depends on the key.
    // Ctrl+Comma stops matching once Shift is added, while Down jumps to the end with Ctrl or Alt
    // even if Shift or Super is held too.
    const Case cases[] = {
        {Qt::Key_U, super, KeyChord::emptySearch},
        {Qt::Key_U, super | shift, KeyChord::otherWithModifier},
        {Qt::Key_Backspace, ctrl | alt, KeyChord::runClear},
        {Qt::Key_Backspace, ctrl | alt | shift, KeyChord::runClearAll},
        {Qt::Key_Backspace, alt, KeyChord::deleteSelected}, // the default "delete"
        {Qt::Key_Backspace, none, KeyChord::otherPlain},
        {Qt::Key_Backspace, ctrl, KeyChord::otherWithModifier},
        {Qt::Key_H, super, KeyChord::eraseSearchCharacter},
        {Qt::Key_W, super, KeyChord::eraseSearchWord},
        {Qt::Key_W, ctrl, KeyChord::otherWithModifier},
        {Qt::Key_N, super, KeyChord::stepDown},
        {Qt::Key_N, super | shift, KeyChord::stepDown},
        {Qt::Key_N, super | alt, KeyChord::jumpToEnd},
        {Qt::Key_N, super | ctrl, KeyChord::otherWithModifier},
        {Qt::Key_J, super, KeyChord::stepDown},
        {Qt::Key_P, super, KeyChord::stepUp},
        {Qt::Key_P, super | shift, KeyChord::stepUp},
        {Qt::Key_P, super | alt, KeyChord::jumpToStart},
        {Qt::Key_P, alt, KeyChord::togglePinOfSelected}, // the default "pin"
        {Qt::Key_K, super, KeyChord::stepUp},
        {Qt::Key_Down, none, KeyChord::stepDown},
        {Qt::Key_Down, shift, KeyChord::stepDown},
        {Qt::Key_Down, ctrl, KeyChord::jumpToEnd},
        {Qt::Key_Down, alt, KeyChord::jumpToEnd},
        {Qt::Key_Down, ctrl | alt, KeyChord::jumpToEnd},
        {Qt::Key_Down, ctrl | shift | super, KeyChord::jumpToEnd},
        {Qt::Key_Down, super, KeyChord::otherWithModifier},
        {Qt::Key_Up, none, KeyChord::stepUp},
        {Qt::Key_Up, shift, KeyChord::stepUp},
        {Qt::Key_Up, alt | shift, KeyChord::jumpToStart},
        {Qt::Key_Up, super, KeyChord::otherWithModifier},
        {Qt::Key_PageDown, none, KeyChord::jumpToEnd},
        {Qt::Key_PageDown, shift, KeyChord::otherPlain},
        {Qt::Key_PageUp, none, KeyChord::jumpToStart},
        {Qt::Key_PageUp, ctrl, KeyChord::otherWithModifier},
        {Qt::Key_Comma, ctrl, KeyChord::showSettings},
        {Qt::Key_Comma, ctrl | shift, KeyChord::otherWithModifier},
        {Qt::Key_Return, none, KeyChord::chooseSelected},
        {Qt::Key_Return, ctrl, KeyChord::chooseSelected},
        {Qt::Key_Enter, alt | shift, KeyChord::chooseSelected},
        {Qt::Key_Escape, none, KeyChord::dismiss},
        {Qt::Key_Escape, super | ctrl, KeyChord::dismiss},
        {Qt::Key_A, none, KeyChord::otherPlain},
        {Qt::Key_A, shift, KeyChord::otherPlain},
        {Qt::Key_Q, ctrl, KeyChord::otherWithModifier},
        {Qt::Key_1, alt, KeyChord::otherWithModifier},
        // Locks and the keypad flag are not held keys.
        {Qt::Key_Down, numericPad, KeyChord::stepDown},
        {Qt::Key_N, super | capsLock, KeyChord::stepDown},
        {Qt::Key_A, capsLock, KeyChord::otherPlain},
    };
    // EXPECT lets the remaining rows run after a failure, so the message has to identify the row
    // by key and flags in hex.
    for (const auto &c : cases) {
        EXPECT_EQ(classify(c.key, c.flags), c.expected)
            << "key 0x" << std::hex << c.key << " flags 0x" << c.flags.toInt();
    }
}

// Pins down the order of precedence when a recorded shortcut collides with a built-in chord: the
// clear chord, then delete, then navigation, then pin, then settings and dismissing. A row gives
// the two stored shortcuts, where {} means none, and the key pressed.
TEST_F(KeyChordTest, RecordedShortcutsTakeTheirPlaceInTheOrder)
{
    struct Case {
        const char *what;
        OptionalShortcut deleteShortcut, pinShortcut;
        Qt::Key key;
        EventModifierFlags flags;
        KeyChord expected;
    };
    const HotkeyShortcut superN{keyCodeN, super};
    // The store takes no chord without Ctrl, Alt or Super (bar function keys).
    const HotkeyShortcut altReturn{36, alt};
    // Recorded on purpose over the built-in clear chord, to show that the built-in one is looked
    // at before delete.
    const HotkeyShortcut clearChord{X11KeyCode::backSpace, ctrl | alt};
    const HotkeyShortcut altEscape{9, alt};
    const HotkeyShortcut ctrlComma{keyCodeComma, ctrl};
    // Two different keycodes, since the store refuses a chord that another name already has.
    // Neither types a key on the mapper, and that missing key must not be taken as equal to
    // Qt::Key_unknown.
    const HotkeyShortcut noKey{250, alt}, noOtherKey{251, alt};
    const Case cases[] = {
        {"delete beats navigation", superN, {}, Qt::Key_N, super, KeyChord::deleteSelected},
        {"pin loses to navigation", {}, superN, Qt::Key_N, super, KeyChord::stepDown},
        {"delete beats choosing", altReturn, {}, Qt::Key_Return, alt, KeyChord::deleteSelected},
        {"delete needs exactly its modifiers", altReturn, {}, Qt::Key_Return, alt | shift, KeyChord::chooseSelected},
        {"delete loses to the clear chord", clearChord, {}, Qt::Key_Backspace, ctrl | alt, KeyChord::runClear},
        {"pin beats dismissing", {}, altEscape, Qt::Key_Escape, alt, KeyChord::togglePinOfSelected},
        {"pin beats the settings chord", {}, ctrlComma, Qt::Key_Comma, ctrl, KeyChord::togglePinOfSelected},
        {"no delete stored", {}, {}, Qt::Key_Backspace, alt, KeyChord::otherWithModifier},
        {"no pin stored", {}, {}, Qt::Key_P, alt, KeyChord::otherWithModifier},
        {"a keycode that types no key matches nothing", noKey, noOtherKey, Qt::Key_unknown, alt,
            KeyChord::otherWithModifier},
    };
    for (const auto &c : cases) {
        // Delete has to be recorded before pin. The second row moves Super+N from delete to pin,
        // and the store would refuse it for pin while delete still held it.
        record(Keys::deleteShortcut, c.deleteShortcut);
        record(Keys::pinShortcut, c.pinShortcut);
        EXPECT_EQ(classify(c.key, c.flags), c.expected) << c.what;
    }
    // The store refuses a chord another name has; a settings file edited by
    // hand may still give both the same.
    record(Keys::pinShortcut, {});
    record(Keys::deleteShortcut, {});
    QFile file(m_defaults.path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Keycode 57 is keyCodeN; the assertion on the pin value below confirms that these numbers
    // read back as superN.
    file.write(R"({"delete": {"keyCode": 57, "modifiers": 262144}, "pin": {"keyCode": 57, "modifiers": 262144}})");
    // Closing flushes the buffered text to disk, so it must come before refresh() has the store
    // take up the new contents.
    file.close();
    m_defaults.refresh();
    ASSERT_EQ(m_defaults.value(Keys::pinShortcut), OptionalShortcut(superN));
    EXPECT_EQ(classify(Qt::Key_N, super), KeyChord::deleteSelected) << "delete beats pin on the same chord";
}

// A shortcut is stored as a keycode and turned into a key at each lookup. After a layout change
// the same physical key keeps its shortcut under its new letter, with nothing recorded again.
TEST_F(KeyChordTest, RecordedShortcutsFollowTheCurrentLayout)
{
    record(Keys::pinShortcut, HotkeyShortcut{keyCodeY, alt});
    EXPECT_EQ(KeyChordValues::pinKey(m_defaults, m_mapper), Qt::Key_Y);
    m_mapper.setLayout(FakeKeyCodeMapper::german());
    // Keycode 29 now gives Z, so Alt+Z pins and Alt+Y, which matched before the switch, no longer
    // does.
    EXPECT_EQ(KeyChordValues::pinKey(m_defaults, m_mapper), Qt::Key_Z);
    EXPECT_EQ(classify(Qt::Key_Z, alt), KeyChord::togglePinOfSelected);
    EXPECT_EQ(classify(Qt::Key_Y, alt), KeyChord::otherWithModifier);

    // Delete was not recorded in this test, so these are the defaults; the German layout leaves
    // BackSpace where it was.
    EXPECT_EQ(KeyChordValues::deleteKey(m_defaults, m_mapper), Qt::Key_Backspace);
    EXPECT_EQ(KeyChordValues::deleteModifiers(m_defaults), alt);
    // With no shortcut stored, key and modifiers both come back empty, so a caller has to handle
    // nullopt from either.
    record(Keys::deleteShortcut, std::nullopt);
    EXPECT_EQ(KeyChordValues::deleteKey(m_defaults, m_mapper), std::nullopt);
    EXPECT_EQ(KeyChordValues::deleteModifiers(m_defaults), std::nullopt);
}

// Covers the overload taking an event. A missing event, or one without a key, is otherPlain even
// with Ctrl held, unlike a known key that matches nothing.
TEST_F(KeyChordTest, ClassifiesKeyEvents)
{
    struct Case {
        const char *what;
        std::optional<KeyEvent> event;
        KeyChord expected;
    };
    // Adds a device bit to Ctrl. It has to be dropped before the comparison, because Ctrl+Comma
    // matches its modifiers exactly.
    const auto deviceLeftCtrl = EventModifierFlags::fromInt(ctrl.toInt() | 0x8);
    const Case cases[] = {
        {"no event", std::nullopt, KeyChord::otherPlain},
        {"a key the mapper does not know", KeyEvent{std::nullopt, 200, ctrl}, KeyChord::otherPlain},
        {"device-dependent bits", KeyEvent{Qt::Key_Comma, keyCodeComma, deviceLeftCtrl}, KeyChord::showSettings},
        {"recorded delete from the event", KeyEvent{Qt::Key_Backspace, X11KeyCode::backSpace, alt},
            KeyChord::deleteSelected},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keyChord(c.event, m_defaults, m_mapper), c.expected) << c.what;
}

TEST_F(KeyChordTest, CtrlChordsOnANonLatinLayoutUseTheQwertyPosition)
{
    // The events below carry the Cyrillic key together with the keycode, so a Latin match can only
    // come from the keycode.
    m_mapper.setLayout(FakeKeyCodeMapper::russian());
    // The key right of M types "б" on Russian and "," on US QWERTY.
    const auto be = KeyCodeMapper::keyForCharacter(u"б");
    // The lookup returns an optional. An empty one would make the events below keyless and test
    // another path.
    ASSERT_TRUE(be);
    // Ctrl is what turns on the lookup by position: keycode 59 counts as a comma here, while the
    // same key without Ctrl stays typing.
    EXPECT_EQ(keyChord(KeyEvent{be, keyCodeComma, ctrl}, m_defaults, m_mapper), KeyChord::showSettings);
    EXPECT_EQ(keyChord(KeyEvent{be, keyCodeComma, none}, m_defaults, m_mapper), KeyChord::otherPlain);
    // Without Ctrl the current layout decides: Super+N is not Super+"т".
    const auto te = KeyCodeMapper::keyForCharacter(u"т");
    // Keycode 57 would be N by position and give stepDown, so otherWithModifier shows that Super
    // does not use the position.
    EXPECT_EQ(keyChord(KeyEvent{te, keyCodeN, super}, m_defaults, m_mapper), KeyChord::otherWithModifier);
}

} // namespace
