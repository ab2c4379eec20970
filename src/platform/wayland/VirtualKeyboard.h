#pragma once

#include "platform/KeyboardSimulator.h"

#include <QByteArray>

struct wl_proxy;

namespace pastiva::wayland {

class WaylandDisplay;

// Key presses through the compositor's virtual-keyboard protocol, which the
// window with the keyboard receives as typed. The keyboard types with the
// keymap it is given; key codes are that keymap's (evdev codes plus 8, as on
// X11), so the key-code mapper must be built from the same keymap.
//
// Wayland tells a program without focus nothing about the keys held down:
// heldModifiers() knows only its own, and waitUntilReleased() cannot wait.
class VirtualKeyboard final : public KeyboardSimulator {
public:
    // None when the compositor offers no virtual keyboards or refuses the
    // keymap.
    static std::unique_ptr<VirtualKeyboard> create(WaylandDisplay &display, const QByteArray &keymap);
    ~VirtualKeyboard() override;
    VirtualKeyboard(const VirtualKeyboard &) = delete;
    VirtualKeyboard &operator=(const VirtualKeyboard &) = delete;

    // The keymap to type with: the seat's, or the system's default layout
    // when the seat has no keyboard.
    static QByteArray keymapFor(const WaylandDisplay &display);

    void post(unsigned int keyCode, EventModifierFlags modifiers) override;
    EventModifierFlags heldModifiers() const override;
    bool waitUntilReleased(EventModifierFlags modifiers, std::chrono::milliseconds timeout) override;

private:
    struct ModifierMasks {
        uint32_t shift = 0;
        uint32_t ctrl = 0;
        uint32_t alt = 0;
        uint32_t super = 0;
    };
    VirtualKeyboard(WaylandDisplay &display, wl_proxy *keyboard, ModifierMasks masks);
    uint32_t maskOf(EventModifierFlags modifiers) const;

    WaylandDisplay &m_display;
    wl_proxy *m_keyboard;
    const ModifierMasks m_masks;
};

} // namespace pastiva::wayland
