#include "app/AppDelegate.h"

#include "app/PanelOnFirstUse.h"
#include "app/StartupTrace.h"
#include "app/dbus/AutomationService.h"
#include "app/dbus/BusNames.h"
#include "app/tray/MenuIconImage.h"
#include "app/tray/StatusItem.h"
#include "core/automation/Automation.h"
#include "core/clipboard/Clipboard.h"
#include "core/logging/Logging.h"
#include "core/notifications/Notifier.h"
#include "core/popup/AppState.h"
#include "core/presentation/ModifierDescription.h"
#include "core/presentation/PresentationContext.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/settings/SettingsMigration.h"
#include "core/storage/Storage.h"
#include "core/storage/TextRecognitionQueue.h"
#include "core/time/Scheduler.h"
#include "core/updates/SoftwareUpdater.h"
#include "platform/HotkeyService.h"
#include "platform/KeyCodeMapper.h"
#include "platform/KeyboardSimulator.h"
#include "platform/TextRecognizer.h"
#include "ui/about/AboutDialog.h"
#include "ui/dialogs/Confirmations.h"
#include "ui/popup/ContentView.h"
#include "ui/popup/FloatingPanel.h"
#include "ui/settings/SettingsWindow.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QKeySequence>
#include <QStandardPaths>

namespace pastiva {

AppDelegate::AppDelegate(
    const PlatformServices &platform, std::unique_ptr<AutomationService> automationService, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_automationService(std::move(automationService))
{
}

AppDelegate::~AppDelegate()
{
    applicationWillTerminate();
    if (m_appState)
        m_appState->popup().setPanel(nullptr);
    if (m_automationService)
        QDBusConnection::sessionBus().unregisterObject(BusNames::path());
}

void AppDelegate::applicationWillFinishLaunching()
{
    auto &defaults = Defaults::shared();
    Storage::setSharedTextRecognizer(&m_platform.textRecognizer);
    auto &context = Storage::shared().mainContext(); // ends the program when the database cannot be opened
    StartupTrace::mark("storage");

    m_presentation
        = std::make_unique<PresentationContext>(defaults, m_platform.installedApplications, Scheduler::main());
    m_notifier = std::make_unique<Notifier>(m_platform.notifications, m_platform.sounds, defaults);
    m_clipboard = std::make_unique<Clipboard>(m_platform.pasteboard, defaults, context);
    m_clipboard->setServices({m_notifier.get(), &m_platform.keyCodeMapper, m_platform.keyboard, m_platform.pasteFocus});
    m_appState = std::make_unique<AppState>(History::Dependencies{
        context, *m_clipboard, defaults, m_platform.keyCodeMapper, *m_presentation, m_notifier.get()});

    StartupTrace::mark("app state");
    m_appState->setWindows(
        {.openPreferences = [this] { openPreferences(); }, .openAbout = [this] { openAbout(); }, .quit = {}});
    wireHotkey();
    StartupTrace::mark("hotkey");

    m_clipboard->onNewCopy([this](const HistoryItemPtr &item) { m_appState->history().add(item); });
    m_clipboard->start();
    StartupTrace::mark("clipboard watched");
    defaults.observe(Keys::clipboardCheckInterval, this, [this](double) { m_clipboard->start(); });

    m_updater = std::make_unique<SoftwareUpdater>(QUrl(QStringLiteral(PASTIVA_UPDATE_FEED)),
        QVersionNumber::fromString(QStringLiteral(PASTIVA_VERSION)), m_platform.updateFeed, m_platform.notifications,
        Scheduler::main());
    StartupTrace::mark("updater");
    m_statusItem = std::make_unique<tray::StatusItem>(*m_appState, defaults, m_platform.trayHosts,
        tray::StatusItem::Actions{
            [this](const QRect &iconGeometry) {
                qCInfo(pastivaLog) << "Asked to open the popup under the tray icon";
                if (m_panel && !iconGeometry.isEmpty())
                    m_panel->panel().setStatusBarButton([iconGeometry] { return std::optional(QRectF(iconGeometry)); });
                m_appState->popup().toggle(PopupPosition::statusItem);
            },
            [this] { m_updater->checkForUpdates(); },
        });
    StartupTrace::mark("status item");
}

void AppDelegate::applicationDidFinishLaunching()
{
    migrateUserDefaults(Defaults::shared());
    StartupTrace::mark("migration");
    // "pin" and "delete" are matched inside the popup only; the global hotkey
    // service comes with the popup window and never registers them.

    QString error;
    if (!m_appState->history().load(&error))
        qCWarning(pastivaLog).noquote() << "Cannot load the history:" << error;
    StartupTrace::mark("history");

    const auto documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    m_automation = std::make_unique<Automation>(m_appState->history(), Defaults::shared(), documents);
    m_automationService->serve(*m_automation, m_appState->history(), [this] { applicationShouldHandleReopen(); });
    StartupTrace::mark("automation object");

    createPanel();
}

void AppDelegate::wireHotkey()
{
    auto &popup = m_appState->popup();
    auto &hotkeys = popupHotkeys();
    if (auto *keyboard = m_platform.keyboard)
        popup.setHeldModifiers([keyboard] { return keyboard->heldModifiers(); });
    popup.setHotkeyService(&hotkeys);
    // After the popup's own observer has handed a new shortcut to the service.
    Defaults::shared().observe(
        Keys::popupShortcut, this, [this](const OptionalShortcut &) { reportRefusedHotkey(); },
        Defaults::Observe::initialAndChanges);
}

HotkeyService &AppDelegate::popupHotkeys()
{
    return m_platform.popupHotkeys;
}

void AppDelegate::reportRefusedHotkey()
{
    const auto shortcut = Defaults::shared().value(Keys::popupShortcut);
    if (!shortcut || !popupHotkeys().isRefused(QStringLiteral("popup")))
        return;
    const auto key = m_platform.keyCodeMapper.key(shortcut->keyCode);
    const auto chord = modifierDescription(shortcut->modifiers)
        + (key ? QKeySequence(*key).toString() : QString::number(shortcut->keyCode));
    qCWarning(pastivaLog).noquote() << "Cannot use" << chord
                                    << "as the popup hotkey: another program holds it. Running `pastiva` again "
                                       "still opens the popup.";
}

void AppDelegate::createPanel()
{
    m_panel = std::make_unique<PanelOnFirstUse>(m_appState->popup(), [this] {
        auto &defaults = Defaults::shared();
        auto *content = new ContentView(*m_appState, defaults, m_platform.keyCodeMapper);
        auto panel = std::make_unique<FloatingPanel>(
            FloatingPanel::Services{defaults, m_platform.screens, m_platform.windowFocus, m_platform.compositor},
            content, [this] { m_appState->popup().reset(); });
        m_confirmations
            = std::make_unique<Confirmations>(m_appState->footer(), defaults, m_platform.windowFocus, *panel);
        StartupTrace::mark("popup window, at its first use");
        return panel;
    });
    m_appState->popup().setPanel(m_panel.get());
    m_automationService->setConfirmation([this](std::function<void(bool)> answer) {
        m_panel->panel();
        m_confirmations->askToClear(std::move(answer));
    });
}

void AppDelegate::openPreferences()
{
    if (!m_settingsWindow) {
        m_settingsWindow = std::make_unique<settings::SettingsWindow>(settings::SettingsServices{
            .defaults = Defaults::shared(),
            .launchAtLogin = m_platform.launchAtLogin,
            .keyCodeMapper = m_platform.keyCodeMapper,
            .hotkeys = &popupHotkeys(),
            .appState = m_appState.get(),
            .applications = &m_platform.installedApplications,
            .databasePath = Storage::shared().url(),
            .updates = updateChecks(),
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
        m_about = std::make_unique<AboutDialog>(
            about, tray::menuIconSet(MenuIcon::pastiva, tray::variantFor(QGuiApplication::palette()), false));
    }
    m_about->present();
}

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
    m_appState->popup().toggle(Defaults::shared().value(Keys::popupPosition));
}

void AppDelegate::applicationWillTerminate()
{
    if (m_terminated || !m_appState)
        return;
    m_terminated = true;
    if (Defaults::shared().value(Keys::clearOnQuit))
        m_appState->history().clear();
    auto &storage = Storage::shared();
    // Quitting waits for no image's text (a hung helper would hold it for
    // good), and recognition still running must not outlive its recognizer.
    m_platform.textRecognizer.stop();
    storage.textRecognition().stop();
    QString error;
    if (!storage.mainContext().saveAndWait(&error))
        qCWarning(pastivaLog).noquote() << "Cannot save the history:" << error;
}

} // namespace pastiva
