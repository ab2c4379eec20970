#pragma once

namespace pastiva {

class Compositor;
class HotkeyService;
class InstalledApplications;
class KeyCodeMapper;
class KeyStore;
class KeyboardSimulator;
class LaunchAtLogin;
class NotificationService;
class PanelIcon;
class Pasteboard;
class Screens;
class SoundPlayer;
class TextRecognizer;
class TrayColours;
class TrayHostPresence;
class UpdateFeed;
class WindowFocus;

// What the program asks of the desktop, as interfaces only: filled by the
// real desktop's backends (LinuxPlatform) or by fakes (FakePlatform), which
// own them and outlive everything built over them.
struct PlatformServices {
    Pasteboard &pasteboard;
    const KeyCodeMapper &keyCodeMapper;
    // None where no keystroke can be sent: choosing an item only copies it.
    KeyboardSimulator *keyboard = nullptr;
    WindowFocus &windowFocus;
    // The window to give the keyboard back to before pasting; none where the
    // compositor does that itself when the popup closes.
    WindowFocus *pasteFocus = nullptr;
    const Screens &screens;
    const Compositor &compositor;
    // The popup's global hotkey.
    HotkeyService &popupHotkeys;
    NotificationService &notifications;
    SoundPlayer &sounds;
    TextRecognizer &textRecognizer;
    InstalledApplications &installedApplications;
    LaunchAtLogin &launchAtLogin;
    UpdateFeed &updateFeed;
    // Whether something shows a tray icon.
    TrayHostPresence &trayHosts;
    // Where the key of the sealed history is kept.
    KeyStore &keyStore;
    // The colours of a tray that tells or shows them; none elsewhere.
    TrayColours *trayColours = nullptr;
    // An icon in the desktop's own top bar, where the desktop offers one
    // (GNOME Shell with Pastiva's extension); none elsewhere.
    PanelIcon *panelIcon = nullptr;
};

} // namespace pastiva
