#pragma once

#include "platform/KeyboardSimulator.h"

#include <memory>

namespace pastiva::x11 {

class WindowConnection;

// Key presses through the XTEST extension: the server treats them as typed,
// so even programs that ignore sent events (xterm) take them.
class X11KeyboardSimulator final : public KeyboardSimulator {
public:
    X11KeyboardSimulator();
    ~X11KeyboardSimulator() override;
    X11KeyboardSimulator(const X11KeyboardSimulator &) = delete;
    X11KeyboardSimulator &operator=(const X11KeyboardSimulator &) = delete;

    // Whether there is a display with the XTEST extension. Asked at the first
    // use rather than at start: the answer is a round trip away.
    bool isUsable() const;

    void post(unsigned int keyCode, EventModifierFlags modifiers) override;
    EventModifierFlags heldModifiers() const override;
    bool waitUntilReleased(EventModifierFlags modifiers, std::chrono::milliseconds timeout) override;

private:
    std::unique_ptr<WindowConnection> m_connection;
};

} // namespace pastiva::x11
