/*
 * Checks that ModifierFlags ignores device bits and signals only real changes of the held set.
 */
#include "core/popup/ModifierFlags.h"

#include <gtest/gtest.h>

using namespace pastiva;

namespace {

constexpr EventModifierFlags ctrl{EventModifier::ctrl};

TEST(ModifierFlagsTest, NotifiesOnlyWhenTheHeldSetChanges)
{
    ModifierFlags holder;
    int notifications = 0;
    QObject::connect(&holder, &ModifierFlags::flagsChanged, [&] { ++notifications; });

    holder.modifiersChanged(EventModifierFlags::fromInt(ctrl.toInt() | 0x8)); // left Ctrl's device bit
    EXPECT_EQ(holder.flags(), ctrl);
    holder.modifiersChanged(EventModifierFlags::fromInt(ctrl.toInt() | 0x10)); // right Ctrl: the same set
    EXPECT_EQ(notifications, 1);
    holder.modifiersChanged(ctrl | EventModifier::capsLock);
    EXPECT_EQ(holder.flags(), ctrl | EventModifier::capsLock);
    holder.setFlags({});
    holder.setFlags({});
    // The three are Ctrl pressed, Caps Lock added and the set emptied; the right Ctrl and the
    // second emptying change nothing.
    EXPECT_EQ(notifications, 3);
}

} // namespace
