#include "core/presentation/KeyShortcut.h"

#include "core/presentation/ModifierDescription.h"
#include "platform/fake/FakeKeyCodeMapper.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

const auto cmd = EventModifierFlags(EventModifier::command);
const auto opt = EventModifierFlags(EventModifier::option);
const auto shift = EventModifierFlags(EventModifier::shift);

TEST(KeyShortcutTest, CreatesThePinAndPositionTriple)
{
    const auto shortcuts = KeyShortcut::create(u"b"_s, false);
    ASSERT_EQ(shortcuts.size(), 3);
    EXPECT_EQ(shortcuts[0].key, Qt::Key_B);
    EXPECT_EQ(shortcuts[0].modifierFlags, cmd);
    EXPECT_EQ(shortcuts[1].modifierFlags, opt);
    EXPECT_EQ(shortcuts[2].modifierFlags, opt | shift);
    EXPECT_EQ(KeyShortcut::create(u"b"_s, true)[2].modifierFlags, cmd | shift);
    EXPECT_NE(shortcuts[0].id, shortcuts[1].id);
    EXPECT_EQ(KeyShortcut::create(u"10"_s, false)[0].key, std::nullopt);
}

TEST(KeyShortcutTest, DescribesItselfWithLinuxModifierNames)
{
    FakeKeyCodeMapper mapper;
    EXPECT_EQ(KeyShortcut::create(u"1"_s, false)[2].description(mapper), u"Alt+Shift+1"_s);
    EXPECT_EQ(KeyShortcut::create(u"b"_s, true)[2].description(mapper), u"Ctrl+Shift+B"_s);
    EXPECT_EQ(KeyShortcut::create(u"b"_s, true)[0].description(mapper), u"Ctrl+B"_s);
    EXPECT_EQ(KeyShortcut{}.description(mapper), QString());
    EXPECT_EQ(
        modifierDescription(EventModifierFlags(EventModifier::control) | EventModifier::shift | EventModifier::command),
        u"Ctrl+Shift+Super+"_s);
    // On a non-Latin layout the hint shows the QWERTY letter the shortcut uses.
    mapper.setLayout(FakeKeyCodeMapper::russian());
    EXPECT_EQ(KeyShortcut::create(u"b"_s, false)[0].description(mapper), u"Ctrl+B"_s);
}

TEST(KeyShortcutTest, ShowsTheOneMatchingTheHeldModifiers)
{
    const auto triple = KeyShortcut::create(u"b"_s, false);
    const KeyShortcuts pair{triple[0], triple[1]};
    struct Case {
        EventModifierFlags pressed;
        bool command, option;
    };
    const Case cases[] = {
        {{}, true, false},
        {opt, false, true},
        {cmd, true, false},
        {cmd | shift, true, false}, // held by no shortcut: the Command one stays
        {opt | EventModifier::capsLock, false, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(pair[0].isVisible(pair, c.pressed), c.command) << c.pressed.toInt();
        EXPECT_EQ(pair[1].isVisible(pair, c.pressed), c.option) << c.pressed.toInt();
    }
    EXPECT_TRUE(triple[2].isVisible(triple, opt | shift));
    EXPECT_FALSE(triple[0].isVisible(triple, opt | shift));
    EXPECT_TRUE(pair[1].isVisible({pair[1]}, {})); // a lone shortcut always shows
}

} // namespace
