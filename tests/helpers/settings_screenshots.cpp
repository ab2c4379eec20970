// Shows each pane of the settings window over a settings file and a history
// of its own, and saves a picture of it: settings-<pane>.png in the folder
// given. For the pictures in docs/ (scripts/screenshots-settings.sh).
#include "core/clipboard/Clipboard.h"
#include "core/i18n/Translations.h"
#include "core/popup/AppState.h"
#include "core/presentation/PresentationContext.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/storage/Storage.h"
#include "core/time/Scheduler.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakeHotkeyService.h"
#include "platform/fake/FakeInstalledApplications.h"
#include "platform/fake/FakeKeyCodeMapper.h"
#include "platform/fake/FakeLaunchAtLogin.h"
#include "platform/fake/FakePasteboard.h"
#include "ui/settings/SettingsPage.h"
#include "ui/settings/SettingsWindow.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextStream>

using namespace pastiva;
using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: settings_screenshots <folder>\n";
        return 2;
    }
    installTranslations();
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(u"Adwaita"_s);
    const QDir output(QString::fromLocal8Bit(argv[1]));

    QTemporaryDir home;
    Defaults defaults(home.path() + u"/config"_s);
    defaults.setValue(Keys::ignoredApps, QStringList{u"org.keepassxc.KeePassXC"_s, u"org.example.Gone"_s});
    defaults.setValue(Keys::ignoreRegexp, QStringList{u"^[a-zA-Z0-9]{50}$"_s, u"^sk-[A-Za-z0-9]{20,}$"_s});
    defaults.setValue(Keys::popupPosition, PopupPosition::lastPosition);
    defaults.setValue(Keys::windowPosition, QPointF(0.3, 0.7));

    QString error;
    const auto database = home.path() + u"/Storage.sqlite"_s;
    auto storage = Storage::open(database, nullptr, &error);
    if (!storage) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    FakePasteboard pasteboard;
    FakeKeyCodeMapper mapper;
    FakeInstalledApplications applications;
    PresentationContext presentation(defaults, applications, Scheduler::main());
    Clipboard clipboard(pasteboard, defaults, storage->mainContext());
    AppState appState(
        History::Dependencies{storage->mainContext(), clipboard, defaults, mapper, presentation, nullptr});
    clipboard.onNewCopy([&](const HistoryItemPtr &item) { appState.history().add(item); });
    const struct {
        const char *text;
        const char *title;
    } pins[] = {{"support@example.org", "Support address"}, {"Kind regards,\nAlex", "Signature"},
        {"https://example.org/meeting/4711", ""}};
    for (const auto &pin : pins) {
        PasteboardItem copied;
        copied.entries << PasteboardEntry{PasteboardType::string(), QByteArray(pin.text)};
        pasteboard.simulateCopy({copied});
        clipboard.checkForChangesInPasteboard();
    }
    for (const auto &decorator : appState.history().all()) {
        appState.history().togglePin(decorator);
        for (const auto &pin : pins) {
            if (decorator->item()->previewableText() == QString::fromUtf8(pin.text) && *pin.title)
                decorator->item()->setTitle(QString::fromUtf8(pin.title));
        }
    }
    storage->mainContext().save();

    applications.install(u"org.keepassxc.KeePassXC"_s, u"/usr/share/applications/org.keepassxc.KeePassXC.desktop"_s,
        QApplication::style()->standardIcon(QStyle::SP_DialogOkButton), u"KeePassXC"_s);
    FakeLaunchAtLogin launchAtLogin;
    launchAtLogin.setEnabledOutside(true);
    FakeHotkeyService hotkeys;

    settings::SettingsWindow window({.defaults = defaults,
        .launchAtLogin = launchAtLogin,
        .keyCodeMapper = mapper,
        .hotkeys = &hotkeys,
        .appState = &appState,
        .applications = &applications,
        .databasePath = database,
        .updates = {}});
    window.resize(680, 560);
    window.open();
    QCursor::setPos(window.geometry().bottomRight() + QPoint(100, 100)); // no button under the pointer
    for (auto *page : window.pages()) {
        window.showPage(page->identifier());
        QApplication::processEvents();
        const auto path = output.filePath(u"settings-%1.png"_s.arg(page->identifier()));
        if (!window.grab().save(path)) {
            QTextStream(stderr) << "cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
