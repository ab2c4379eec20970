/*
 * Checks how KeyShortcut::create() turns a text and a flag into three shortcuts, how each is put
 * into words, and which is shown while modifiers are held. The place in the list matters, because
 * isVisible() falls back on the first entry. It judges a shortcut against the list passed in, so
 * the same shortcut can be shown alone and hidden beside others.
 */
#include "core/presentation/KeyShortcut.h"

#include "core/presentation/ModifierDescription.h"
#include "platform/fake/FakeKeyCodeMapper.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

const auto ctrl = EventModifierFlags(EventModifier::ctrl);
const auto alt = EventModifierFlags(EventModifier::alt);
const auto shift = EventModifierFlags(EventModifier::shift);

TEST(KeyShortcutTest, CreatesThePinAndPositionTriple)
{
    const auto shortcuts = KeyShortcut::create(u"b"_s, false);
    ASSERT_EQ(shortcuts.size(), 3);
    EXPECT_EQ(shortcuts[0].key, Qt::Key_B);
    EXPECT_EQ(shortcuts[0].modifierFlags, ctrl);
    EXPECT_EQ(shortcuts[1].modifierFlags, alt);
    EXPECT_EQ(shortcuts[2].modifierFlags, alt | shift);
    EXPECT_EQ(KeyShortcut::create(u"b"_s, true)[2].modifierFlags, ctrl | shift);
    EXPECT_NE(shortcuts[0].id, shortcuts[1].id);
    // Two characters name no single key, so the key stays unset while the shortcut itself is still
    // created.
    EXPECT_EQ(KeyShortcut::create(u"10"_s, false)[0].key, std::nullopt);
}

TEST(KeyShortcutTest, DescribesItselfWithLinuxModifierNames)
{
    FakeKeyCodeMapper mapper;
    EXPECT_EQ(KeyShortcut::create(u"1"_s, false)[2].description(mapper), u"Alt+Shift+1"_s);
    EXPECT_EQ(KeyShortcut::create(u"b"_s, true)[2].description(mapper), u"Ctrl+Shift+B"_s);
    EXPECT_EQ(KeyShortcut::create(u"b"_s, true)[0].description(mapper), u"Ctrl+B"_s);
    EXPECT_EQ(KeyShortcut{}.description(mapper), QString());
    // The order of the names is fixed and does not follow the flags, given here as super, shift,
    // ctrl. The trailing plus lets a key name follow directly.
    EXPECT_EQ(
        modifierDescription(EventModifierFlags(EventModifier::super) | EventModifier::shift | EventModifier::ctrl),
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
        bool ctrlShown, altShown;
    };
    // With nothing held no entry matches, so the first one shows. Caps lock is left out of the
    // comparison: alt with caps lock still picks the Alt shortcut.
    const Case cases[] = {
        {{}, true, false},
        {alt, false, true},
        {ctrl, true, false},
        {ctrl | shift, true, false}, // held by no shortcut: the Ctrl one stays
        {alt | EventModifier::capsLock, false, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(pair[0].isVisible(pair, c.pressed), c.ctrlShown) << c.pressed.toInt();
        EXPECT_EQ(pair[1].isVisible(pair, c.pressed), c.altShown) << c.pressed.toInt();
    }
    // The third entry matches alt and shift exactly, so the first is not needed as a fallback and
    // hides.
    EXPECT_TRUE(triple[2].isVisible(triple, alt | shift));
    EXPECT_FALSE(triple[0].isVisible(triple, alt | shift));
    EXPECT_TRUE(pair[1].isVisible({pair[1]}, {})); // a lone shortcut always shows
}

} // namespace
