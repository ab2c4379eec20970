/*
 * Keeps one active window and answers focus questions from it. frontWindow() looks past the
 * windows registered as our own to the last foreign one it saw. Activations are recorded whether
 * or not they take effect, so a test can compare what was asked with what happened.
 */
#pragma once

#include "platform/WindowFocus.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace pastiva {

// Windows as the test arranges them: which is active, which are ours, what kind
// of paste each takes. Activation takes effect at once, unless the test made a
// window refuse it.
class FakeWindowFocus final : public WindowFocus {
public:
    std::optional<WindowId> frontWindow() override
    {
        if (!m_active)
            return std::nullopt;
        // A foreign window is remembered only when this is called while it is active. With A
        // foreign and B ours, calls at A and then at B both give A; without the first call, B
        // gives nullopt.
        if (!m_own.contains(*m_active))
            m_lastForeign = m_active;
        return m_own.contains(*m_active) ? m_lastForeign : m_active;
    }
    void addOwnWindow(WindowId window) override { m_own.insert(window); }
    bool activate(WindowId window) override
    {
        m_activations.append(window);
        if (!m_refusing.contains(window))
            m_active = window;
        // True even for a refusal, which shows only through the active window, as in
        // waitUntilActive().
        return true;
    }
    // Returns at once whatever the timeout, since nothing changes meanwhile.
    bool waitUntilActive(WindowId window, std::chrono::milliseconds) override { return m_active == window; }
    bool hasKeyboard(WindowId window) override { return m_active == window; }
    PasteTarget pasteTarget(WindowId window) const override { return m_targets.value(window, PasteTarget::ordinary); }
    void keepOutOfTaskbars(WindowId window) override { m_keptOutOfTaskbars.insert(window); }

    // The window manager's side.
    void setActiveWindow(std::optional<WindowId> window) { m_active = window; }
    std::optional<WindowId> activeWindow() const { return m_active; }
    void setPasteTarget(WindowId window, PasteTarget target) { m_targets.insert(window, target); }
    void setRefusesActivation(WindowId window) { m_refusing.insert(window); }
    bool isKeptOutOfTaskbars(WindowId window) const { return m_keptOutOfTaskbars.contains(window); }
    const QList<WindowId> &activations() const { return m_activations; }

private:
    std::optional<WindowId> m_active;
    std::optional<WindowId> m_lastForeign;
    QSet<WindowId> m_own;
    QSet<WindowId> m_refusing;
    QSet<WindowId> m_keptOutOfTaskbars;
    QHash<WindowId, PasteTarget> m_targets;
    QList<WindowId> m_activations;
};

} // namespace pastiva
