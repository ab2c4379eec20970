#pragma once

#include "platform/PlatformServices.h"

#include <QObject>

#include <memory>

namespace pastiva {

namespace tray {
class StatusItem;
}

class AboutDialog;
class AutomationService;
class ClipboardManager;
class Confirmations;
class HotkeyNotice;
class HotkeyService;
class PanelIconItem;
class PanelOnFirstUse;
class SoftwareUpdater;
namespace settings {
class SettingsWindow;
struct UpdateChecks;
} // namespace settings

// Puts the clipboard manager's windows, tray icon and hotkey over its model,
// starts capture and automation in their fixed order, and ends them.
class AppDelegate final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppDelegate)

public:
    // `automationService` is on the bus already; it serves once the history
    // is loaded. The platform's backends and the manager outlive the delegate.
    AppDelegate(const PlatformServices &platform, ClipboardManager &manager,
        std::unique_ptr<AutomationService> automationService, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The popup's hotkey, capture, the update checks and the tray icon.
    void applicationWillFinishLaunching();
    // The history, the automation service, and the popup's window made at
    // its first use.
    void applicationDidFinishLaunching();
    // A second launch of the program.
    void applicationShouldHandleReopen();
    // Runs once, whichever way the program ends.
    void applicationWillTerminate();

    // Made on first use and kept for the rest of the run.
    void openPreferences();
    settings::SettingsWindow *settingsWindow() const { return m_settingsWindow.get(); }
    // One about window, brought to the front when asked for again.
    void openAbout();

private:
    settings::UpdateChecks updateChecks();
    // The popup's window, made at its first use and kept; the global hotkey
    // opens it.
    void createPanel();
    void wireHotkey();
    // One line in the log when another program holds the popup's hotkey.
    QString popupChord() const;
    HotkeyService &popupHotkeys();

    const PlatformServices m_platform;
    ClipboardManager &m_manager;
    std::unique_ptr<AutomationService> m_automationService;
    std::unique_ptr<settings::SettingsWindow> m_settingsWindow;
    std::unique_ptr<SoftwareUpdater> m_updater;
    std::unique_ptr<tray::StatusItem> m_statusItem;
    std::unique_ptr<PanelIconItem> m_panelIconItem;
    std::unique_ptr<AboutDialog> m_about;
    std::unique_ptr<PanelOnFirstUse> m_panel;
    std::unique_ptr<Confirmations> m_confirmations;
    std::unique_ptr<HotkeyNotice> m_hotkeyNotice;
};

} // namespace pastiva
