/*
 * Translates modifier sets between the notations the GNOME backends meet. Masks coming from the
 * Shell become EventModifierFlags, and those flags become either evdev key codes to press or the
 * text of a key binding. The functions keep no state and share only the constants below.
 */
#include "platform/gnome/ClutterModifiers.h"

#include <QString>

#include <array>
#include <utility>

namespace pastiva::gnome {

namespace {

// Clutter's mask bits (ClutterModifierType).
constexpr quint32 clutterShift = 1U << 0;
constexpr quint32 clutterControl = 1U << 2;
constexpr quint32 clutterMod1 = 1U << 3; // Alt
constexpr quint32 clutterMod4 = 1U << 6; // Super, as X11 maps it
constexpr quint32 clutterSuper = 1U << 26;

// evdev codes of the left-hand keys.
constexpr quint32 keyLeftCtrl = 29;
constexpr quint32 keyLeftShift = 42;
constexpr quint32 keyLeftAlt = 56;
constexpr quint32 keyLeftMeta = 125;

// The order here, not the order in which flags were set, is the order of the returned key codes.
constexpr std::array<std::pair<EventModifier, quint32>, 4> pressOrder{{
    {EventModifier::ctrl, keyLeftCtrl},
    {EventModifier::alt, keyLeftAlt},
    {EventModifier::shift, keyLeftShift},
    {EventModifier::super, keyLeftMeta},
}};

} // namespace

EventModifierFlags modifiersFromClutter(quint32 mask)
{
    EventModifierFlags flags;
    flags.setFlag(EventModifier::shift, mask & clutterShift);
    flags.setFlag(EventModifier::ctrl, mask & clutterControl);
    flags.setFlag(EventModifier::alt, mask & clutterMod1);
    // Either bit counts as Super, so a mask with bit 6, bit 26 or both gives the same flag.
    flags.setFlag(EventModifier::super, mask & (clutterMod4 | clutterSuper));
    return flags;
}

QList<quint32> evdevModifierKeys(EventModifierFlags modifiers)
{
    QList<quint32> keys;
    for (const auto &[modifier, key] : pressOrder) {
        if (modifiers.testFlag(modifier))
            keys.append(key);
    }
    return keys;
}

QString mutterAccelerator(unsigned int x11KeyCode, EventModifierFlags modifiers)
{
    QString accelerator;
    if (modifiers.testFlag(EventModifier::ctrl))
        accelerator += QStringLiteral("<Control>");
    if (modifiers.testFlag(EventModifier::alt))
        accelerator += QStringLiteral("<Alt>");
    if (modifiers.testFlag(EventModifier::shift))
        accelerator += QStringLiteral("<Shift>");
    if (modifiers.testFlag(EventModifier::super))
        accelerator += QStringLiteral("<Super>");
    // The key code is written in hexadecimal: Shift and Super with code 54 give
    // "<Shift><Super>0x36".
    return accelerator + QStringLiteral("0x%1").arg(x11KeyCode, 0, 16);
}

} // namespace pastiva::gnome
