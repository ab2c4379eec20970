#pragma once

#include "platform/EventModifierFlags.h"

#include <chrono>

namespace pastiva {

// Synthetic key presses that the window with the keyboard receives as if they
// were typed, and the keyboard state they must not collide with. Key codes are
// the X11 key codes of the current keymap; modifiers are the system's raw flags.
class KeyboardSimulator {
public:
    virtual ~KeyboardSimulator() = default;

    // Presses `modifiers`, then the key, releases the key and then the
    // modifiers. Lock-like flags (Caps Lock, numeric pad, function) are ignored.
    virtual void post(unsigned int keyCode, EventModifierFlags modifiers) = 0;

    // The modifiers held down right now (Shift, Ctrl, Alt, Super).
    virtual EventModifierFlags heldModifiers() const = 0;

    // Waits until none of `modifiers` is held, at most `timeout`. Returns
    // whether they were released in time.
    virtual bool waitUntilReleased(EventModifierFlags modifiers, std::chrono::milliseconds timeout) = 0;
};

} // namespace pastiva
