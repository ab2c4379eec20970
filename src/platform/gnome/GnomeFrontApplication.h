#pragma once

#include "platform/FrontApplication.h"

namespace pastiva::freedesktop {
class DesktopEntries;
}

namespace pastiva::gnome {

class ShellExtension;

// The front application as the Shell tells it, for copies made in Wayland
// and X11 windows alike; `fallback` (X11's, which sees only X11 windows)
// while the extension does not answer.
//
// A copy can reach us before the Shell's report of the focus change made
// just before it: each lookup asks the Shell for its recent focus changes
// and takes the one in force at the moment of asking, which the clipboard
// reader does as it learns of the copy.
class GnomeFrontApplication final : public FrontApplication {
public:
    GnomeFrontApplication(
        const ShellExtension &shell, const FrontApplication &fallback, const freedesktop::DesktopEntries &entries);

    std::optional<ApplicationInfo> current() const override;

private:
    const ShellExtension &m_shell;
    const FrontApplication &m_fallback;
    const freedesktop::DesktopEntries &m_entries;
};

} // namespace pastiva::gnome
