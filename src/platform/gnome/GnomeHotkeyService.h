#pragma once

#include "platform/HotkeyService.h"

#include <QMap>

namespace pastiva::gnome {

class ShellExtension;

// The popup's hotkey bound by the Shell extension, which has it whichever
// window, Wayland's or X11's, has the keyboard; `fallback` (an X11 grab,
// which fires only while an X11 window has it) while the extension does not
// answer. The extension binds one key, the popup's; other names go to
// `fallback`. Main thread only.
class GnomeHotkeyService final : public HotkeyService {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GnomeHotkeyService)

public:
    GnomeHotkeyService(ShellExtension &shell, HotkeyService &fallback, QObject *parent = nullptr);
    ~GnomeHotkeyService() override;

    void setShortcut(const QString &name, const std::optional<HotkeyShortcut> &shortcut) override;
    void setEnabled(const QString &name, bool enabled) override;
    bool isEnabled(const QString &name) const override;
    bool isRefused(const QString &name) const override;

private:
    bool inShell(const QString &name) const;
    // Hands the popup's key to whichever side serves it now.
    void apply();

    ShellExtension &m_shell;
    HotkeyService &m_fallback;
    std::optional<HotkeyShortcut> m_shortcut;
    bool m_enabled = true;
    bool m_refused = false;
    bool m_inShell = false;
    quint64 m_request = 0;
};

} // namespace pastiva::gnome
