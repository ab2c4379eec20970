/*
 * Types chords and reads held modifiers through the Shell. Each call checks anew whether the
 * extension is attached and otherwise goes to the fallback whole, so no state has to be carried
 * over when that changes.
 */
#include "platform/gnome/GnomeKeyboardSimulator.h"

#include "platform/gnome/ClutterModifiers.h"
#include "platform/gnome/ShellExtension.h"

#include <thread>

namespace pastiva::gnome {

GnomeKeyboardSimulator::GnomeKeyboardSimulator(const ShellExtension &shell, KeyboardSimulator &fallback)
    : m_shell(shell)
    , m_fallback(fallback)
{
}

void GnomeKeyboardSimulator::post(unsigned int keyCode, EventModifierFlags modifiers)
{
    if (!m_shell.isAttached()) {
        m_fallback.post(keyCode, modifiers);
        return;
    }
    // The modifiers precede the key, and all codes are evdev ones: Ctrl with X11 code 55 gives 29,
    // 47.
    auto keys = evdevModifierKeys(modifiers);
    keys.append(evdevFromX11(keyCode));
    m_shell.typeKeys(keys);
}

EventModifierFlags GnomeKeyboardSimulator::heldModifiers() const
{
    if (!m_shell.isAttached())
        return m_fallback.heldModifiers();
    const auto mask = m_shell.heldModifiers();
    // An empty answer from the Shell counts as no modifier held.
    return mask ? modifiersFromClutter(*mask) : EventModifierFlags();
}

bool GnomeKeyboardSimulator::waitUntilReleased(EventModifierFlags modifiers, std::chrono::milliseconds timeout)
{
    if (!m_shell.isAttached())
        return m_fallback.waitUntilReleased(modifiers, timeout);
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // One held modifier out of the set is enough to keep waiting. The keys are checked before the
    // deadline, so even a zero timeout returns true when none is held.
    while (heldModifiers() & modifiers) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

} // namespace pastiva::gnome
