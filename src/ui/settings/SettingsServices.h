#pragma once

#include "core/settings/MenuIcon.h"

#include <QIcon>
#include <QString>

#include <functional>

namespace pastiva {

class AppState;
class Defaults;
class HotkeyService;
class InstalledApplications;
class KeyCodeMapper;
class LaunchAtLogin;

namespace settings {

// The update checker as the general pane uses it; every part may be absent
// (no feed configured), and the controls are then disabled.
struct UpdateChecks {
    std::function<bool()> automaticallyChecks;
    std::function<void(bool)> setAutomaticallyChecks;
    std::function<void()> checkNow;
};

// What the panes read and act on besides the settings.
struct SettingsServices {
    Defaults &defaults;
    LaunchAtLogin &launchAtLogin;
    const KeyCodeMapper &keyCodeMapper;
    // Re-grabs the "popup" shortcut when it is recorded; none in tests that
    // need no desktop.
    HotkeyService *hotkeys = nullptr;
    // The history whose pinned items the pins pane edits.
    AppState *appState = nullptr;
    // Names and icons of installed applications for the ignore pane.
    const InstalledApplications *applications = nullptr;
    // The history database, whose size the storage pane shows.
    QString databasePath;
    UpdateChecks updates;
    // The tray icon as the tray draws it, for each choice of the menuIcon
    // setting; the icon theme's look-alikes where absent.
    std::function<QIcon(MenuIcon)> menuIcon = {};
};

} // namespace settings

} // namespace pastiva
