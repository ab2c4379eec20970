#pragma once

#include "platform/KeyboardSimulator.h"

namespace pastiva::gnome {

class ShellExtension;

// Keys typed by the Shell's virtual keyboard, which reach whichever window
// has the keyboard, Wayland's or X11's; `fallback` (XTest, which reaches
// X11 windows only) while the extension does not answer.
class GnomeKeyboardSimulator final : public KeyboardSimulator {
public:
    GnomeKeyboardSimulator(const ShellExtension &shell, KeyboardSimulator &fallback);

    void post(unsigned int keyCode, EventModifierFlags modifiers) override;
    EventModifierFlags heldModifiers() const override;
    bool waitUntilReleased(EventModifierFlags modifiers, std::chrono::milliseconds timeout) override;

private:
    const ShellExtension &m_shell;
    KeyboardSimulator &m_fallback;
};

} // namespace pastiva::gnome
