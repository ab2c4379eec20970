#include "app/LinuxPlatform.h"

#include "app/StartupTrace.h"
#include "core/logging/Logging.h"
#include "platform/AnyTrayHostPresence.h"
#include "platform/dbus/StatusNotifierHostPresence.h"
#include "platform/gnome/GnomeFrontApplication.h"
#include "platform/gnome/GnomeHotkeyService.h"
#include "platform/gnome/GnomeKeyboardSimulator.h"
#include "platform/gnome/GnomePanelIcon.h"
#include "platform/gnome/GnomePasteFocus.h"
#include "platform/gnome/MissingExtensionNotice.h"
#include "platform/portal/PortalHotkeyService.h"
#include "platform/wayland/VirtualKeyboard.h"
#include "platform/wayland/WaylandPasteboard.h"
#include "platform/x11/X11KeyboardSimulator.h"
#include "platform/x11/X11Pasteboard.h"
#include "platform/x11/XEmbedTrayColours.h"
#include "platform/x11/XEmbedTrayPresence.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include <utility>
#include <vector>

namespace pastiva {

namespace {

std::unique_ptr<TrayHostPresence> createTrayHosts()
{
    std::vector<std::unique_ptr<TrayHostPresence>> kinds;
    kinds.push_back(std::make_unique<dbus::StatusNotifierHostPresence>());
    // Qt embeds icons in an XEmbed tray only on X11 itself, not under Wayland.
    if (QGuiApplication::platformName() == u"xcb")
        kinds.push_back(std::make_unique<x11::XEmbedTrayPresence>());
    return std::make_unique<AnyTrayHostPresence>(std::move(kinds));
}

} // namespace

LinuxPlatform::DisplayReading LinuxPlatform::readDisplayInBackground(Session session)
{
    // Under Wayland the keymap is the seat's, read with the compositor's
    // other globals. Under X11 the connection is made here, before Qt makes
    // its own: connecting looks up the X authority file in a buffer libXau
    // shares among threads without a lock, and Qt's connect does not take ours.
    DisplayReading reading;
    if (session == Session::x11) {
        reading.m_x11Keyboard
            = std::async(std::launch::async, [opened = x11::XkbKeyCodeMapper::openKeyboard()]() mutable {
                  return x11::XkbKeyCodeMapper::readKeyboard(std::move(opened));
              });
    }
    return reading;
}

LinuxPlatform::Session LinuxPlatform::chooseSession()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return Session::x11;
    if (wayland::WaylandDisplay::offersDataControl())
        return Session::wayland;
    if (isGnomeWayland()) {
        // GNOME tells XWayland of every copy, a Wayland program's too.
        qCInfo(pastivaLog).noquote()
            << "GNOME Shell lets no program watch the clipboard under Wayland: Pastiva reads it through XWayland, "
               "which GNOME tells of every copy; the application a copy comes from, pasting into Wayland windows, "
               "the hotkey over them and the panel icon come from Pastiva's GNOME Shell extension";
    } else {
        qCInfo(pastivaLog).noquote()
            << "This Wayland compositor lets no program watch the clipboard: Pastiva runs through XWayland, records "
               "the copies the compositor hands to X11 programs, and pastes only into X11 windows";
    }
    return Session::x11;
}

bool LinuxPlatform::isGnomeWayland()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    const auto desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':');
    return desktops.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive);
}

std::unique_ptr<LinuxPlatform> LinuxPlatform::create(Session session, QString *error, DisplayReading display)
{
    auto platform = std::make_unique<LinuxPlatform>();
    platform->session = session;
    const bool created
        = session == Session::wayland ? platform->createWayland(error) : platform->createX11(std::move(display), error);
    if (!created)
        return nullptr;
    StartupTrace::mark("display backends");
    platform->trayHosts = createTrayHosts();
    if (QGuiApplication::platformName() == u"xcb")
        platform->trayColours = std::make_unique<x11::XEmbedTrayColours>();
    // The first lookup scans every desktop entry, which on a desktop with
    // many applications takes a while: a thread of its own does it now, so
    // that neither the start nor the clipboard reader at the first copy waits
    // for it (a lookup meanwhile waits for the scan, which it would make).
    platform->m_entriesScan = std::jthread(
        [entries = &platform->desktopEntries] { (void)entries->entry(QStringLiteral("com.norvell.Pastiva")); });
    return platform;
}

LinuxPlatform::~LinuxPlatform()
{
    // The clipboard and the keyboard speak through the display.
    pasteboard.reset();
    keyboard.reset();
    x11Keyboard.reset();
}

PlatformServices LinuxPlatform::services()
{
    return {
        .pasteboard = *pasteboard,
        .keyCodeMapper = *keyCodeMapper,
        .keyboard = keyboard.get(),
        .windowFocus = windowFocus,
        .pasteFocus = pasteFocus,
        .screens = screens,
        .compositor = compositor,
        .popupHotkeys = popupHotkeys,
        .notifications = notifications,
        .sounds = sounds,
        .textRecognizer = textRecognizer,
        .installedApplications = installedApplications,
        .launchAtLogin = launchAtLogin,
        .updateFeed = updateFeed,
        .trayHosts = *trayHosts,
        .keyStore = keyStore,
        .trayColours = trayColours.get(),
        .panelIcon = panelIcon.get(),
    };
}

bool LinuxPlatform::createX11(DisplayReading display, QString *error)
{
    keyCodeMapper = display.m_x11Keyboard.valid() ? x11::XkbKeyCodeMapper::create(display.m_x11Keyboard.get(), error)
                                                  : x11::XkbKeyCodeMapper::create(error);
    if (isGnomeWayland())
        createGnomeShell();
    auto x11Pasteboard = shellFrontApplication ? std::make_unique<x11::X11Pasteboard>(shellFrontApplication.get())
                                               : std::make_unique<x11::X11Pasteboard>(frontApplication);
    const bool connected = x11Pasteboard->isConnected();
    pasteboard = std::move(x11Pasteboard);
    if (!keyCodeMapper || !connected) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot watch the clipboard of the X display");
        return false;
    }
    keyboard = std::make_unique<x11::X11KeyboardSimulator>();
    if (shellExtension) {
        x11Keyboard = std::move(keyboard);
        keyboard = std::make_unique<gnome::GnomeKeyboardSimulator>(*shellExtension, *x11Keyboard);
        popupHotkeys.handOverTo(std::make_unique<gnome::GnomeHotkeyService>(*shellExtension, hotkeys));
    }
    return true;
}

void LinuxPlatform::createGnomeShell()
{
    shellExtension = std::make_unique<gnome::ShellExtension>(QDBusConnection::sessionBus());
    if (!shellExtension->start()) {
        shellExtension.reset();
        return;
    }
    shellFrontApplication
        = std::make_unique<gnome::GnomeFrontApplication>(*shellExtension, frontApplication, desktopEntries);
    shellPasteFocus = std::make_unique<gnome::GnomePasteFocus>(*shellExtension, windowFocus, desktopEntries);
    pasteFocus = shellPasteFocus.get();
    panelIcon = std::make_unique<gnome::GnomePanelIcon>(*shellExtension);
    missingExtensionNotice = std::make_unique<gnome::MissingExtensionNotice>(
        *shellExtension, notifications, gnome::MissingExtensionNotice::defaultStateFolder());
}

bool LinuxPlatform::createWayland(QString *error)
{
    waylandDisplay = wayland::WaylandDisplay::connect();
    if (!waylandDisplay) {
        *error = QStringLiteral("cannot connect to the Wayland compositor");
        return false;
    }
    // Which application copied is not told to other programs under Wayland;
    // XWayland would name its last active window even while a Wayland
    // program has the keyboard.
    auto waylandPasteboard = std::make_unique<wayland::WaylandPasteboard>(*waylandDisplay, nullptr);
    const bool connected = waylandPasteboard->isConnected();
    pasteboard = std::move(waylandPasteboard);
    const QByteArray keymap = wayland::VirtualKeyboard::keymapFor(*waylandDisplay);
    keyCodeMapper = x11::XkbKeyCodeMapper::fromKeymap(keymap);
    if (!connected || !keyCodeMapper) {
        *error = connected ? QStringLiteral("cannot read the keyboard layout of the Wayland seat")
                           : QStringLiteral("cannot watch the clipboard of the Wayland compositor");
        return false;
    }
    keyboard = wayland::VirtualKeyboard::create(*waylandDisplay, keymap);
    if (!keyboard)
        qCInfo(pastivaLog) << "This Wayland compositor offers no virtual keyboard: choosing an item copies it, "
                              "paste it yourself";
    pasteFocus = nullptr;
    // Start-up goes on while the portal answers; the popup's hotkey moves to
    // it then. It names keys through the key-code mapper, which outlives it.
    popupHotkeys.awaitHandOver();
    portal::PortalHotkeyService::askIfAvailable(&popupHotkeys, [this](bool available) {
        if (!available) {
            popupHotkeys.keepFirst();
            return;
        }
        popupHotkeys.handOverTo(std::make_unique<portal::PortalHotkeyService>(
            [mapper = keyCodeMapper.get()](
                const HotkeyShortcut &shortcut) { return portal::PortalHotkeyService::trigger(shortcut, *mapper); },
            // The desktop lists the popup's shortcut, the only global one, so.
            [](const QString &) { return QCoreApplication::translate("GlobalShortcuts", "Open the Pastiva popup"); }));
    });
    return true;
}

} // namespace pastiva
