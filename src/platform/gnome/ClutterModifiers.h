#pragma once

#include "platform/EventModifierFlags.h"

#include <QList>
#include <QtGlobal>

namespace pastiva::gnome {

// Clutter's modifier mask (the Shell's key and button events, the pointer's
// state) as the system's flags.
EventModifierFlags modifiersFromClutter(quint32 mask);

// The left-hand modifier keys that press `modifiers`, as evdev key codes
// (what the Shell's virtual keyboard takes), Ctrl, Alt, Shift, Super in turn.
QList<quint32> evdevModifierKeys(EventModifierFlags modifiers);

// The chord as Mutter's key bindings write it ("<Super><Shift>0x36": the
// key by its X11 key code, so that it is the same key on every layout).
QString mutterAccelerator(unsigned int x11KeyCode, EventModifierFlags modifiers);

// X11 key codes are evdev codes plus 8.
inline constexpr quint32 evdevFromX11(unsigned int x11KeyCode)
{
    return x11KeyCode - 8;
}

} // namespace pastiva::gnome
