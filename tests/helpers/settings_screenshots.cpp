// Shows each pane of the settings window over a settings file and a history
// of its own, and saves a picture of it: settings-<pane>.png in the folder
// given. For the pictures in docs/ (scripts/screenshots-settings.sh).
#include "app/manager/ClipboardManager.h"
#include "app/tray/MenuIconImage.h"
#include "core/clipboard/Clipboard.h"
#include "core/history/History.h"
#include "core/i18n/Translations.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/time/Scheduler.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakePlatform.h"
#include "ui/settings/IgnoreSecretsTab.h"
#include "ui/settings/IgnoreSettingsPane.h"
#include "ui/settings/SettingsPage.h"
#include "ui/settings/SettingsWindow.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

using namespace pastiva;
using namespace Qt::StringLiterals;

// Sets up the app's real clipboard manager over a fake platform and a temporary folder, fills it
// with made-up settings and pinned items, then photographs the real settings window. Copies go
// through the fake pasteboard and the manager's own clipboard check, so the history is built by
// the same path as in use. The window comes last, since it reads from both the manager and the
// platform. Exit code 2 means wrong arguments, 1 a failure to open the store or write a picture.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Counted after QApplication has removed the options it knows: "-platform offscreen out"
    // leaves only "out", so argc is 2.
    if (argc != 2) {
        QTextStream(stderr) << "usage: settings_screenshots <folder>\n";
        return 2;
    }
    installTranslations();
    // hicolor is only the fallback theme and lacks most common icons, so buttons that look theirs
    // up by name could come out blank.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(u"Adwaita"_s);
    const QDir output(QString::fromLocal8Bit(argv[1]));

    // Declared before the manager, so it is destroyed after it: the folder is deleted only once
    // the database in it is no longer in use.
    QTemporaryDir home;
    const auto database = home.path() + u"/Storage.sqlite"_s;
    FakePlatform platform;
    QString error;
    const auto manager = ClipboardManager::create(platform.services(false),
        {.settings = home.path() + u"/config"_s, .database = Storage::File(database), .documents = home.path()},
        Scheduler::main(), &error);
    if (!manager) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    auto &defaults = manager->defaults();
    // Only the first of these is installed below, so the list shows both an app that is found and
    // one that is not.
    defaults.setValue(Keys::ignoredApps, QStringList{u"org.keepassxc.KeePassXC"_s, u"org.example.Gone"_s});
    defaults.setValue(Keys::ignoreRegexp, QStringList{u"^[a-zA-Z0-9]{50}$"_s, u"^sk-[A-Za-z0-9]{20,}$"_s});
    defaults.setValue(Keys::popupPosition, PopupPosition::lastPosition);
    defaults.setValue(Keys::windowPosition, QPointF(0.3, 0.7));

    auto &history = manager->history();
    const struct {
        const char *text;
        const char *title;
    } pins[] = {{"support@example.org", "Support address"}, {"Kind regards,\nAlex", "Signature"},
        {"https://example.org/meeting/4711", ""}};
    for (const auto &pin : pins) {
        PasteboardItem copied;
        copied.entries << PasteboardEntry{PasteboardType::string(), QByteArray(pin.text)};
        platform.pasteboard.simulateCopy({copied});
        // Checked after every copy, because a clipboard holds one content at a time and the next
        // copy would replace it.
        manager->clipboard().checkForChangesInPasteboard();
    }
    for (const auto &decorator : history.all()) {
        history.togglePin(decorator);
        for (const auto &pin : pins) {
            // Matched by text, so the order of the history doesn't matter. The meeting link has an
            // empty title, so it is pinned but setTitle is skipped.
            if (decorator->item()->previewableText() == QString::fromUtf8(pin.text) && *pin.title)
                decorator->item()->setTitle(QString::fromUtf8(pin.title));
        }
    }
    manager->storage().mainContext().save();

    platform.installedApplications.install(u"org.keepassxc.KeePassXC"_s,
        u"/usr/share/applications/org.keepassxc.KeePassXC.desktop"_s,
        QApplication::style()->standardIcon(QStyle::SP_DialogOkButton), u"KeePassXC"_s);
    platform.launchAtLogin.setEnabledOutside(true);

    settings::SettingsWindow window({.defaults = defaults,
        .launchAtLogin = platform.launchAtLogin,
        .keyCodeMapper = platform.keyCodeMapper,
        .hotkeys = &platform.hotkeys,
        .appState = &manager->appState(),
        .applications = &platform.installedApplications,
        .databasePath = database,
        .updates = {},
        .menuIcon
        = [](MenuIcon icon) { return tray::menuIconSet(icon, tray::variantFor(QGuiApplication::palette()), false); }});
    window.resize(680, 560);
    window.open();
    // For a window at 0,0 of 680 by 560, bottomRight is 679,559 and the pointer goes to 779,659.
    QCursor::setPos(window.geometry().bottomRight() + QPoint(100, 100)); // no button under the pointer
    for (auto *page : window.pages()) {
        window.showPage(page->identifier());
        // No event loop runs here, so the layout and updates queued by the page change are handled
        // now, before the grab.
        QApplication::processEvents();
        const auto path = output.filePath(u"settings-%1.png"_s.arg(page->identifier()));
        // The folder is not created here; if it is missing, the first save fails and the run ends.
        if (!window.grab().save(path)) {
            QTextStream(stderr) << "cannot write " << path << '\n';
            return 1;
        }
    }
    // The Ignore pane's tab of secrets, beside its first tab.
    for (auto *page : window.pages()) {
        auto *ignore = dynamic_cast<settings::IgnoreSettingsPane *>(page);
        if (!ignore)
            continue;
        // The first loop left the window on its last page, so this one has to be brought back
        // before its tab is switched.
        window.showPage(page->identifier());
        ignore->tabs()->setCurrentWidget(ignore->secrets());
        QApplication::processEvents();
        const auto path = output.filePath(u"settings-ignore-secrets.png"_s);
        if (!window.grab().save(path)) {
            QTextStream(stderr) << "cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
