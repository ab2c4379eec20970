#pragma once

#include "platform/KeyboardSimulator.h"

#include <QList>

namespace pastiva {

// Records every keystroke instead of typing it. Held modifiers are what the
// test sets; a wait succeeds when they do not overlap, or when the test asked
// for them to be released during the wait.
class FakeKeyboardSimulator final : public KeyboardSimulator {
public:
    struct Keystroke {
        unsigned int keyCode = 0;
        EventModifierFlags modifiers;
        friend bool operator==(const Keystroke &, const Keystroke &) = default;
    };
    struct Wait {
        EventModifierFlags modifiers;
        std::chrono::milliseconds timeout{};
        friend bool operator==(const Wait &, const Wait &) = default;
    };

    void post(unsigned int keyCode, EventModifierFlags modifiers) override { m_posted.append({keyCode, modifiers}); }
    EventModifierFlags heldModifiers() const override { return m_held; }
    bool waitUntilReleased(EventModifierFlags modifiers, std::chrono::milliseconds timeout) override
    {
        m_waits.append({modifiers, timeout});
        if (m_releaseWhileWaiting)
            m_held = {};
        return !(m_held & comparableModifiers(modifiers));
    }

    void setHeldModifiers(EventModifierFlags held) { m_held = held; }
    void setReleaseWhileWaiting(bool release) { m_releaseWhileWaiting = release; }
    const QList<Keystroke> &posted() const { return m_posted; }
    const QList<Wait> &waits() const { return m_waits; }

private:
    EventModifierFlags m_held;
    bool m_releaseWhileWaiting = false;
    QList<Keystroke> m_posted;
    QList<Wait> m_waits;
};

} // namespace pastiva
