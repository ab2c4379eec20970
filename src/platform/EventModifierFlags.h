#pragma once

#include <QFlags>

namespace pastiva {

// Modifier keys, with the raw values the rest of the system and the settings
// file use. On Linux, Command is Ctrl, Option is Alt and Control is Super; the
// translation happens only where key events enter and leave the program.
enum class EventModifier : unsigned int {
    capsLock = 0x10000,
    shift = 0x20000,
    control = 0x40000,
    option = 0x80000,
    command = 0x100000,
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
