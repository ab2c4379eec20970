#pragma once

#include <QFlags>

namespace pastiva {

// Modifier keys as bit flags. The values are stored: a shortcut's
// "modifiers" in the settings file is their sum (Super+Shift is 0x60000), so
// they never change. Qt's and the X server's names are translated only
// where key events enter and leave the program.
enum class EventModifier : unsigned int {
    capsLock = 0x10000,
    shift = 0x20000,
    super = 0x40000,
    alt = 0x80000,
    ctrl = 0x100000,
    numericPad = 0x200000,
    help = 0x400000,
    function = 0x800000,
};
Q_DECLARE_FLAGS(EventModifierFlags, EventModifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(EventModifierFlags)

inline constexpr unsigned int deviceIndependentFlagsMask = 0xffff0000;

// The set used whenever two modifier sets are compared: device-dependent bits
// dropped, and the lock-like flags that the user does not "hold" removed.
inline EventModifierFlags comparableModifiers(EventModifierFlags flags)
{
    const auto restricted = EventModifierFlags::fromInt(flags.toInt() & deviceIndependentFlagsMask);
    return restricted
        & ~(EventModifierFlags(EventModifier::capsLock) | EventModifier::numericPad | EventModifier::function);
}

} // namespace pastiva
