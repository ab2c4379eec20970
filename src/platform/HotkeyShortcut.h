#pragma once

#include "platform/EventModifierFlags.h"

namespace pastiva {

// A shortcut as the hotkey service stores it: an X11 keycode and the
// modifier flags held with it.
struct HotkeyShortcut {
    unsigned int keyCode = 0;
    EventModifierFlags modifiers;

    friend bool operator==(const HotkeyShortcut &, const HotkeyShortcut &) = default;
};

// X11 keycodes (evdev code + 8) of the keys the default shortcuts use.
namespace X11KeyCode {
inline constexpr unsigned int backSpace = 22;
inline constexpr unsigned int p = 33;
inline constexpr unsigned int c = 54;
inline constexpr unsigned int v = 55;
} // namespace X11KeyCode

} // namespace pastiva
