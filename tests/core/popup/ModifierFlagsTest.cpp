#include "core/popup/ModifierFlags.h"

#include <gtest/gtest.h>

using namespace pastiva;

namespace {

constexpr EventModifierFlags command{EventModifier::command};

TEST(ModifierFlagsTest, NotifiesOnlyWhenTheHeldSetChanges)
{
    ModifierFlags holder;
    int notifications = 0;
    QObject::connect(&holder, &ModifierFlags::flagsChanged, [&] { ++notifications; });

    holder.modifiersChanged(EventModifierFlags::fromInt(command.toInt() | 0x8)); // left Ctrl's device bit
    EXPECT_EQ(holder.flags(), command);
    holder.modifiersChanged(EventModifierFlags::fromInt(command.toInt() | 0x10)); // right Ctrl: the same set
    EXPECT_EQ(notifications, 1);
    holder.modifiersChanged(command | EventModifier::capsLock);
    EXPECT_EQ(holder.flags(), command | EventModifier::capsLock);
    holder.setFlags({});
    holder.setFlags({});
    EXPECT_EQ(notifications, 3);
}

} // namespace
