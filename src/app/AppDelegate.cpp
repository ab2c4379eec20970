/*
 * Joins an already built clipboard manager to the desktop in two launch steps. The first connects
 * the hotkey, starts capture and makes the updater and tray icon; the second loads the history,
 * passes it to the automation service and registers a maker for the popup window. The tray icon
 * and a second launch both act through the popup state held by the manager, which reaches the
 * window through the panel set there. The settings and about windows are made when first asked for
 * and then reused. An empty update feed turns off the update actions in both the tray and the
 * settings.
 */
#include "app/AppDelegate.h"

#include "app/HotkeyNotice.h"
#include "app/PanelOnFirstUse.h"
#include "app/StartupTrace.h"
#include "app/dbus/AutomationService.h"
#include "app/dbus/BusNames.h"
#include "app/manager/ClipboardManager.h"
#include "app/panel/PanelIconItem.h"
#include "app/tray/MenuIconImage.h"
#include "app/tray/StatusItem.h"
#include "core/logging/Logging.h"
#include "core/popup/AppState.h"
#include "core/presentation/ModifierDescription.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/storage/Storage.h"
#include "core/time/Scheduler.h"
#include "core/updates/SoftwareUpdater.h"
#include "platform/HotkeyService.h"
#include "platform/KeyCodeMapper.h"
#include "platform/KeyboardSimulator.h"
#include "ui/about/AboutDialog.h"
#include "ui/dialogs/Confirmations.h"
#include "ui/popup/ContentView.h"
#include "ui/popup/FloatingPanel.h"
#include "ui/settings/SettingsWindow.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QKeySequence>

namespace pastiva {

AppDelegate::AppDelegate(const PlatformServices &platform, ClipboardManager &manager,
    std::unique_ptr<AutomationService> automationService, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_manager(manager)
    , m_automationService(std::move(automationService))
{
}

// The manager outlives this object, so its popup must let go of the panel before the members are
// destroyed. The bus object is likewise unregistered while the service behind it still exists.
AppDelegate::~AppDelegate()
{
    applicationWillTerminate();
    m_manager.appState().popup().setPanel(nullptr);
    if (m_automationService)
        QDBusConnection::sessionBus().unregisterObject(BusNames::path());
}

void AppDelegate::applicationWillFinishLaunching()
{
    auto &appState = m_manager.appState();
    appState.setWindows(
        {.openPreferences = [this] { openPreferences(); }, .openAbout = [this] { openAbout(); }, .quit = {}});
    wireHotkey();
    StartupTrace::mark("hotkey");

    // Copies are watched from here on, before the history is loaded in the second launch step.
    m_manager.startCapture();
    StartupTrace::mark("clipboard watched");

    m_updater = std::make_unique<SoftwareUpdater>(QUrl(QStringLiteral(PASTIVA_UPDATE_FEED)),
        QVersionNumber::fromString(QStringLiteral(PASTIVA_VERSION)), m_platform.updateFeed, m_platform.notifications,
        Scheduler::main());
    StartupTrace::mark("updater");
    // Without a feed built in, updates come with the system's packages.
    std::function<void()> checkForUpdates;
    // With no feed the function stays empty, and the status item is given that empty function.
    if (!QStringLiteral(PASTIVA_UPDATE_FEED).isEmpty())
        checkForUpdates = [this] { m_updater->checkForUpdates(); };
    m_statusItem = std::make_unique<tray::StatusItem>(appState, m_manager.defaults(), m_platform.trayHosts,
        m_platform.trayColours, m_manager.recordingPause(),
        tray::StatusItem::Actions{
            [this](const QRect &iconGeometry) {
                qCInfo(pastivaLog) << "Asked to open the popup under the tray icon";
                // The panel holder is null until the second launch step, so an earlier click only
                // toggles the popup. Asking for the panel builds the window if need be, and the
                // icon's rectangle is set before the toggle so that it is there when the popup
                // opens. The rectangle is kept by value, and a click with empty geometry leaves
                // the previous one in place.
                if (m_panel && !iconGeometry.isEmpty())
                    m_panel->panel().setStatusBarButton([iconGeometry] { return std::optional(QRectF(iconGeometry)); });
                m_manager.appState().popup().toggle(PopupPosition::statusItem);
            },
            checkForUpdates,
        });
    // Refers to the status item, so it is made after it. The header declares the two in the same
    // order, which destroys this one first.
    if (m_platform.panelIcon)
        m_panelIconItem = std::make_unique<PanelIconItem>(*m_platform.panelIcon, *m_statusItem, m_manager.defaults());
    StartupTrace::mark("status item");
}

void AppDelegate::applicationDidFinishLaunching()
{
    // "pin" and "delete" are matched inside the popup only; the global hotkey
    // service comes with the popup window and never registers them.
    m_manager.loadHistory();
    StartupTrace::mark("history");

    // Takes the automation object and the history by reference, so it follows loadHistory(). The
    // callback lets the service open the popup as a second launch does.
    m_automationService->serve(*m_manager.automation(), m_manager.history(), m_manager.recordingPause(),
        [this] { applicationShouldHandleReopen(); });
    StartupTrace::mark("automation object");

    createPanel();
}

void AppDelegate::wireHotkey()
{
    auto &popup = m_manager.appState().popup();
    auto &hotkeys = popupHotkeys();
    // The popup is given a way to read held modifiers only where the platform offers a keyboard.
    if (auto *keyboard = m_platform.keyboard)
        popup.setHeldModifiers([keyboard] { return keyboard->heldModifiers(); });
    popup.setHotkeyService(&hotkeys);
    // After the popup's own observer has handed a new shortcut to the service.
    m_hotkeyNotice = std::make_unique<HotkeyNotice>(hotkeys, m_platform.notifications, [this] { return popupChord(); });
    // The observer is also called with the present value, so the notice has to exist before this
    // call.
    m_manager.defaults().observe(
        Keys::popupShortcut, this, [this](const OptionalShortcut &) { m_hotkeyNotice->shortcutChanged(); },
        Defaults::Observe::initialAndChanges);
}

HotkeyService &AppDelegate::popupHotkeys()
{
    return m_platform.popupHotkeys;
}

// Gives an empty string when no shortcut is set. A key code the mapper doesn't know is written as
// its number: code 200 without a mapping gives the modifiers followed by "200".
QString AppDelegate::popupChord() const
{
    const auto shortcut = m_manager.defaults().value(Keys::popupShortcut);
    if (!shortcut)
        return {};
    const auto key = m_platform.keyCodeMapper.key(shortcut->keyCode);
    return modifierDescription(shortcut->modifiers)
        + (key ? QKeySequence(*key).toString() : QString::number(shortcut->keyCode));
}

void AppDelegate::createPanel()
{
    auto &popup = m_manager.appState().popup();
    // The maker runs at the window's first use, not here.
    m_panel = std::make_unique<PanelOnFirstUse>(popup, [this] {
        auto &appState = m_manager.appState();
        auto &defaults = m_manager.defaults();
        auto *content = new ContentView(appState, defaults, m_platform.keyCodeMapper);
        auto panel = std::make_unique<FloatingPanel>(
            FloatingPanel::Services{defaults, m_platform.screens, m_platform.windowFocus, m_platform.compositor},
            content, [this] { m_manager.appState().popup().reset(); });
        // Holds a reference to the panel, which stays valid because returning the unique_ptr moves
        // only the pointer. Being declared after the panel holder, the confirmations are destroyed
        // before the window.
        m_confirmations = std::make_unique<Confirmations>(appState.footer(), defaults, m_platform.windowFocus, *panel);
        StartupTrace::mark("popup window, at its first use");
        return panel;
    });
    popup.setPanel(m_panel.get());
    m_automationService->setConfirmation([this](std::function<void(bool)> answer) {
        // Called for its side effect: the maker also creates the confirmations. Without it, a
        // request to clear that came before the popup was ever opened would find a null pointer.
        m_panel->panel();
        m_confirmations->askToClear(std::move(answer));
    });
}

void AppDelegate::openPreferences()
{
    // The services are gathered once, when the window is first made; later calls reopen the same
    // window.
    if (!m_settingsWindow) {
        m_settingsWindow = std::make_unique<settings::SettingsWindow>(settings::SettingsServices{
            .defaults = m_manager.defaults(),
            .launchAtLogin = m_platform.launchAtLogin,
            .keyCodeMapper = m_platform.keyCodeMapper,
            .hotkeys = &popupHotkeys(),
            .appState = &m_manager.appState(),
            .applications = &m_platform.installedApplications,
            .databasePath = m_manager.storage().url(),
            .updates = updateChecks(),
            .menuIcon =
                [](MenuIcon icon) {
                    // Reads the palette at each call, so the icon variant fits the colours in use
                    // at that moment.
                    return tray::menuIconSet(icon, tray::variantFor(QGuiApplication::palette()), false);
                },
        });
    }
    m_settingsWindow->open();
}

void AppDelegate::openAbout()
{
    if (!m_about) {
        const About about({.website = QStringLiteral(PASTIVA_WEBSITE),
            .source = QStringLiteral(PASTIVA_SOURCE_URL),
            .support = QStringLiteral(PASTIVA_SUPPORT_EMAIL)});
        // The icon variant is chosen here once, from the palette at the first opening.
        m_about = std::make_unique<AboutDialog>(
            about, tray::menuIconSet(MenuIcon::pastiva, tray::variantFor(QGuiApplication::palette()), false));
    }
    m_about->present();
}

// The functions look up the updater when they are called, so they need this object alive and the
// first launch step done.
settings::UpdateChecks AppDelegate::updateChecks()
{
    // Without a feed the pane's update controls stay disabled.
    if (QStringLiteral(PASTIVA_UPDATE_FEED).isEmpty())
        return {};
    return {
        .automaticallyChecks = [this] { return m_updater->automaticallyChecksForUpdates(); },
        .setAutomaticallyChecks = [this](bool on) { m_updater->setAutomaticallyChecksForUpdates(on); },
        .checkNow = [this] { m_updater->checkForUpdates(); },
    };
}

void AppDelegate::applicationShouldHandleReopen()
{
    // The position is read at each call, so a changed setting counts from the next launch.
    m_manager.appState().popup().toggle(m_manager.defaults().value(Keys::popupPosition));
}

void AppDelegate::applicationWillTerminate()
{
    m_manager.terminate();
}

} // namespace pastiva
