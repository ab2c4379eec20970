#pragma once

#include "app/OnDemandTextRecognizer.h"
#include "app/OnDemandUpdateFeed.h"
#include "platform/HandOverHotkeyService.h"
#include "platform/PlatformServices.h"
#include "platform/TrayHostPresence.h"
#include "platform/canberra/CanberraSoundPlayer.h"
#include "platform/dbus/DBusNotificationService.h"
#include "platform/freedesktop/AutostartEntry.h"
#include "platform/freedesktop/DesktopEntries.h"
#include "platform/gnome/ShellExtension.h"
#include "platform/icontheme/ThemedApplications.h"
#include "platform/secret/SecretServiceKeyStore.h"
#include "platform/wayland/WaylandDisplay.h"
#include "platform/x11/X11Compositor.h"
#include "platform/x11/X11FrontApplication.h"
#include "platform/x11/X11HotkeyService.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/X11WindowFocus.h"
#include "platform/x11/XkbKeyCodeMapper.h"

#include <QCoreApplication>
#include <QString>

#include <future>
#include <memory>
#include <thread>

namespace pastiva {

class KeyboardSimulator;
class KeyCodeMapper;
class Pasteboard;

// The one place that chooses the desktop backends: the clipboard and the
// paste keystroke through Wayland's data-control and virtual-keyboard
// protocols where the compositor offers them, X11 otherwise (windows and keys
// always, through XWayland under Wayland); under GNOME Shell on Wayland the
// front application, the paste keystroke, the popup's hotkey and a panel
// icon through Pastiva's Shell extension while it answers; D-Bus for
// notifications, libcanberra for sounds, Tesseract for text in images, Qt
// Network for the update feed.
struct LinuxPlatform {
    enum class Session { x11, wayland };

    // Decides before the Qt application exists, since the choice decides Qt's
    // own platform too: Wayland when $WAYLAND_DISPLAY names a compositor that
    // offers data control, X11 otherwise (GNOME's Wayland session included,
    // through XWayland), said once in the log.
    static Session chooseSession();
    // What the session's backends need from the display server, read on a
    // thread of its own while the program does other work (Qt's own start);
    // create() takes it over. Empty: create() reads it itself.
    class DisplayReading final {
    private:
        friend struct LinuxPlatform;
        std::future<x11::XkbKeyCodeMapper::Keyboard> m_x11Keyboard;
    };
    static DisplayReading readDisplayInBackground(Session session);
    // None, with the reason, when the session's display cannot be used.
    static std::unique_ptr<LinuxPlatform> create(Session session, QString *error, DisplayReading display = {});
    ~LinuxPlatform();

    // The backends below, as the interfaces the rest of the program knows.
    PlatformServices services();

    Session session = Session::x11;
    freedesktop::DesktopEntries desktopEntries;
    // Pastiva's GNOME Shell extension under GNOME's Wayland session, first
    // so that it outlives every service below that goes through it.
    std::unique_ptr<gnome::ShellExtension> shellExtension;
    x11::X11WindowFocus windowFocus{desktopEntries};
    x11::X11FrontApplication frontApplication{windowFocus, desktopEntries};
    std::unique_ptr<wayland::WaylandDisplay> waylandDisplay;
    std::unique_ptr<KeyCodeMapper> keyCodeMapper;
    // None where no keystroke can be sent: choosing an item only copies it.
    std::unique_ptr<KeyboardSimulator> keyboard;
    std::unique_ptr<Pasteboard> pasteboard;
    // The window to give the keyboard back to before pasting. None under
    // Wayland, where the compositor does that when the popup closes, and
    // XWayland knows only some of the windows.
    WindowFocus *pasteFocus = &windowFocus;
    canberra::CanberraSoundPlayer sounds;
    SecretServiceKeyStore keyStore;
    dbus::DBusNotificationService notifications{sounds};
    OnDemandTextRecognizer textRecognizer;
    icontheme::ThemedApplications installedApplications;
    freedesktop::AutostartEntry launchAtLogin{
        QStringLiteral("com.norvell.Pastiva"), QCoreApplication::applicationFilePath()};
    OnDemandUpdateFeed updateFeed;
    // The popup's window: screens, translucency and the global hotkey (under
    // Wayland through XWayland).
    x11::X11Screens screens{windowFocus};
    x11::X11Compositor compositor;
    x11::X11HotkeyService hotkeys;
    // The popup's global hotkey: X11's, and under Wayland the desktop
    // portal's from its answer on, where it offers global shortcuts (KDE
    // Plasma); elsewhere the desktop's own shortcut runs `pastiva` (see the
    // README).
    HandOverHotkeyService popupHotkeys{hotkeys};
    // A StatusNotifierItem host, and under X11 an XEmbed tray too.
    std::unique_ptr<TrayHostPresence> trayHosts;
    std::unique_ptr<TrayColours> trayColours;
    // GNOME Shell under Wayland: the services above that go through its
    // extension while it answers (the X11 ones otherwise).
    std::unique_ptr<FrontApplication> shellFrontApplication;
    std::unique_ptr<KeyboardSimulator> x11Keyboard;
    std::unique_ptr<WindowFocus> shellPasteFocus;
    std::unique_ptr<PanelIcon> panelIcon;
    std::unique_ptr<QObject> missingExtensionNotice;

private:
    bool createX11(DisplayReading display, QString *error);
    void createGnomeShell();
    // GNOME Shell's Wayland session, which offers no data control.
    static bool isGnomeWayland();
    bool createWayland(QString *error);

    // Last, so that it is joined before anything it reads goes.
    std::jthread m_entriesScan;
};

} // namespace pastiva
