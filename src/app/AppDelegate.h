#pragma once

#include "platform/PlatformServices.h"

#include <QObject>

#include <memory>

namespace pastiva {

namespace tray {
class StatusItem;
}

class AboutDialog;
class AppState;
class Automation;
class AutomationService;
class Clipboard;
class Confirmations;
class FloatingPanel;
class HotkeyService;
class Notifier;
class PanelOnFirstUse;
class PresentationContext;
class SoftwareUpdater;
namespace settings {
class SettingsWindow;
struct UpdateChecks;
} // namespace settings

// Starts the clipboard manager in its fixed order and ends it: the desktop
// backends, the history and its capture, the settings that steer them, and
// the automation service on the session bus.
class AppDelegate final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppDelegate)

public:
    // `automationService` is on the bus already; it serves once the history
    // is loaded. The platform's backends outlive the delegate.
    AppDelegate(const PlatformServices &platform, std::unique_ptr<AutomationService> automationService,
        QObject *parent = nullptr);
    ~AppDelegate() override;

    // Application state, capture wired to the history, polling, the
    // listeners that follow the polling interval, and the tray icon.
    void applicationWillFinishLaunching();
    // Settings migration, the popup-local shortcuts, the history and the
    // automation service.
    void applicationDidFinishLaunching();
    // A second launch of the program.
    void applicationShouldHandleReopen();
    // Runs once, whichever way the program ends.
    void applicationWillTerminate();

    AppState &appState() { return *m_appState; }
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
    void reportRefusedHotkey();
    HotkeyService &popupHotkeys();

    const PlatformServices m_platform;
    std::unique_ptr<PresentationContext> m_presentation;
    std::unique_ptr<Notifier> m_notifier;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<AppState> m_appState;
    std::unique_ptr<Automation> m_automation;
    std::unique_ptr<AutomationService> m_automationService;
    std::unique_ptr<settings::SettingsWindow> m_settingsWindow;
    std::unique_ptr<SoftwareUpdater> m_updater;
    std::unique_ptr<tray::StatusItem> m_statusItem;
    std::unique_ptr<AboutDialog> m_about;
    std::unique_ptr<PanelOnFirstUse> m_panel;
    std::unique_ptr<Confirmations> m_confirmations;
    bool m_terminated = false;
};

} // namespace pastiva
