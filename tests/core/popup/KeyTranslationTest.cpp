/*
 * Checks the translation of Qt's key events into the model's KeyEvent: modifiers by a direct
 * mapping, the key through the layout mapper first and Qt's own key second.
 */
#include "core/popup/KeyTranslation.h"

#include "platform/fake/FakeKeyCodeMapper.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace pastiva;

namespace {

constexpr EventModifierFlags shift{EventModifier::shift};
constexpr EventModifierFlags super{EventModifier::super};
constexpr EventModifierFlags alt{EventModifier::alt};
constexpr EventModifierFlags ctrl{EventModifier::ctrl};

TEST(KeyTranslationTest, MapsQtModifiersToTheModelsFlags)
{
    // Modifiers without a counterpart in the model, such as GroupSwitch, are dropped and give an
    // empty set.
    const struct {
        Qt::KeyboardModifiers qt;
        EventModifierFlags expected;
    } cases[] = {
        {Qt::NoModifier, {}},
        {Qt::ControlModifier, ctrl},
        {Qt::AltModifier, alt},
        {Qt::MetaModifier, super},
        {Qt::ShiftModifier, shift},
        {Qt::KeypadModifier, EventModifier::numericPad},
        {Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, ctrl | alt | shift},
        {Qt::MetaModifier | Qt::ShiftModifier, super | shift}, // the popup hotkey's Super+Shift
        {Qt::GroupSwitchModifier, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(eventModifierFlags(c.qt), c.expected) << "Qt modifiers 0x" << std::hex << c.qt.toInt();
}

TEST(KeyTranslationTest, TakesTheKeyFromTheKeycodeAndFallsBackOnQtsKey)
{
    FakeKeyCodeMapper mapper;
    // A keycode known to the mapper wins, so keycode 23 gives Tab although Qt says Backtab.
    // Otherwise Qt's key is used, with letters in upper case: 0x0431 becomes 0x0411.
    // Qt::Key_unknown ends as nullopt.
    const struct {
        const char *what;
        int qtKey;
        quint32 keyCode;
        std::optional<Qt::Key> expected;
    } cases[] = {
        {"Shift+Tab is Tab, not Backtab", Qt::Key_Backtab, 23, Qt::Key_Tab},
        {"a letter", Qt::Key_A, 38, Qt::Key_A},
        {"keypad Enter", Qt::Key_Enter, 104, Qt::Key_Enter},
        {"a keycode the mapper does not know", Qt::Key_F5, 71, Qt::Key_F5},
        {"no keycode, a non-Latin letter as typed", 0x0431, 0, static_cast<Qt::Key>(0x0411)},
        {"no keycode, an unknown key", Qt::Key_unknown, 0, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keyEvent(c.qtKey, c.keyCode, Qt::NoModifier, mapper).key, c.expected) << c.what;

    mapper.setLayout(FakeKeyCodeMapper::german());
    // Qt's key and the keycode disagree on purpose: Qt says Y, but keycode 29 types Z on the
    // German layout, and the keycode has to win.
    const QKeyEvent event(QEvent::KeyPress, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier, 29, 0, 0);
    const auto translated = keyEvent(event, mapper);
    EXPECT_EQ(translated.key, Qt::Key_Z);
    EXPECT_EQ(translated.keyCode, 29u);
    EXPECT_EQ(translated.modifierFlags, ctrl | shift);
}

} // namespace
