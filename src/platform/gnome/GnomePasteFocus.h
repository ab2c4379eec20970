#pragma once

#include "platform/WindowFocus.h"
#include "platform/gnome/FocusChange.h"

#include <QMutex>

namespace pastiva::freedesktop {
class DesktopEntries;
}

namespace pastiva::gnome {

class ShellExtension;

// The window a paste goes to under GNOME Shell: the Shell gives the
// keyboard back to it as our popup closes, so nothing is activated here;
// the paste waits until our popup has let the keyboard go, and the window's
// application (as the Shell reported it) picks the paste chord. `fallback`
// (X11's) while the extension does not answer.
class GnomePasteFocus final : public WindowFocus {
public:
    GnomePasteFocus(const ShellExtension &shell, WindowFocus &fallback, const freedesktop::DesktopEntries &entries);

    std::optional<WindowId> frontWindow() override;
    void addOwnWindow(WindowId window) override;
    bool activate(WindowId window) override;
    bool waitUntilActive(WindowId window, std::chrono::milliseconds timeout) override;
    bool hasKeyboard(WindowId window) override;
    PasteTarget pasteTarget(WindowId window) const override;

private:
    const ShellExtension &m_shell;
    WindowFocus &m_fallback;
    const freedesktop::DesktopEntries &m_entries;
    mutable QMutex m_mutex;
    // The front window as last asked for, by a number of our own.
    WindowId m_frontId = 0;
    FocusChange m_front;
};

} // namespace pastiva::gnome
