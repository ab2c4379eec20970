#include "platform/gnome/ClutterModifiers.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace pastiva::gnome;
using namespace Qt::StringLiterals;

TEST(ClutterModifiersTest, ChordsAreWrittenForMutterByKeyCodeAndPressedModifiersFirst)
{
    const EventModifierFlags superShift = EventModifierFlags(EventModifier::super) | EventModifier::shift;
    EXPECT_EQ(mutterAccelerator(54, superShift), u"<Shift><Super>0x36"_s);
    EXPECT_EQ(
        mutterAccelerator(55, EventModifierFlags(EventModifier::ctrl) | EventModifier::alt), u"<Control><Alt>0x37"_s);
    // Ctrl+Shift+V, the terminals' paste: modifiers down first, left-hand keys.
    EXPECT_EQ(
        evdevModifierKeys(EventModifierFlags(EventModifier::shift) | EventModifier::ctrl), (QList<quint32>{29, 42}));
    // Clutter's mask: Shift 1<<0, Control 1<<2, Mod1 (Alt) 1<<3, Super 1<<26
    // or Mod4 1<<6; Caps Lock (1<<1) is no held modifier.
    EXPECT_EQ(modifiersFromClutter((1U << 0) | (1U << 1) | (1U << 26)), superShift);
    EXPECT_EQ(modifiersFromClutter((1U << 2) | (1U << 3) | (1U << 6)),
        EventModifierFlags(EventModifier::ctrl) | EventModifier::alt | EventModifier::super);
}
