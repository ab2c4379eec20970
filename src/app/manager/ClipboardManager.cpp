/*
 * Builds the store and the objects that work on it in the order they depend on each other, then
 * hands them over ready but idle. openStore() makes them all but the settings and the automation;
 * startCapture() and loadHistory() use what it made, so they belong after a create() that
 * succeeded. A new copy travels from the clipboard to the history, and one taken back is removed
 * from it again. The encryption setting is compared with the store at opening and at each change.
 * terminate() ends text recognition and saves, and the destructor runs it too.
 */
#include "app/manager/ClipboardManager.h"

#include "core/automation/Automation.h"
#include "core/clipboard/Clipboard.h"
#include "core/clipboard/RecordingPause.h"
#include "core/history/HistoryExpiry.h"
#include "core/logging/Logging.h"
#include "core/notifications/Notifier.h"
#include "core/popup/AppState.h"
#include "core/presentation/PresentationContext.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/settings/SettingsMigration.h"
#include "core/storage/TextRecognitionQueue.h"
#include "core/time/Clock.h"
#include "platform/TextRecognizer.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace pastiva {

ClipboardManager::Places ClipboardManager::Places::standard()
{
    return {
        .settings = Defaults::standardDirectory(),
        .database = Storage::File(Storage::standardUrl()),
        .documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
    };
}

std::unique_ptr<ClipboardManager> ClipboardManager::create(
    const PlatformServices &platform, Places places, Scheduler &scheduler, QString *error)
{
    // Plain new, as the constructor is private and std::make_unique could not reach it.
    std::unique_ptr<ClipboardManager> manager(
        new ClipboardManager(platform, places.settings, std::move(places.documents)));
    // On failure the half-built manager is destroyed here. Its destructor calls terminate(), which
    // returns at once because m_storage is null.
    if (!manager->openStore(std::move(places.database), scheduler, error))
        return nullptr;
    return manager;
}

ClipboardManager::ClipboardManager(const PlatformServices &platform, const QString &settings, QString documents)
    : m_platform(platform)
    , m_documents(std::move(documents))
    , m_defaults(std::make_unique<Defaults>(settings))
{
    // Before anything reads them.
    migrateUserDefaults(*m_defaults);
}

bool ClipboardManager::openStore(Storage::File database, Scheduler &scheduler, QString *error)
{
    m_storage = Storage::open(std::move(database), &m_platform.textRecognizer, &m_platform.keyStore, error);
    if (!m_storage)
        return false;
    auto &context = m_storage->mainContext();
    m_presentation = std::make_unique<PresentationContext>(*m_defaults, m_platform.installedApplications, scheduler);
    m_notifier = std::make_unique<Notifier>(m_platform.notifications, m_platform.sounds, *m_defaults);
    m_clipboard = std::make_unique<Clipboard>(m_platform.pasteboard, *m_defaults, context);
    m_clipboard->setServices(
        {m_notifier.get(), &m_platform.keyCodeMapper, m_platform.keyboard, m_platform.pasteFocus, &scheduler});
    // Presentation, notifier and clipboard are dereferenced or handed over here, so they are made
    // first. The members are declared in this order too, so the model is destroyed before the
    // objects it was given.
    m_appState = std::make_unique<AppState>(History::Dependencies{
        context, *m_clipboard, *m_defaults, m_platform.keyCodeMapper, *m_presentation, m_notifier.get(), scheduler});
    // history() goes through m_appState, so this can be wired only once that exists.
    m_clipboard->onNewCopy([this](const HistoryItemPtr &item) { history().add(item); });
    m_recordingPause = std::make_unique<RecordingPause>(*m_defaults, scheduler);
    m_expiry = std::make_unique<HistoryExpiry>(history(), *m_defaults, scheduler, Clock::system());
    // With the notifier as receiver, the connection ends when the notifier is destroyed, and the
    // lambda cannot run after it.
    QObject::connect(&context, &ModelContext::diskFull, m_notifier.get(), [this] {
        m_notifier->warn(QCoreApplication::translate(
            "ClipboardManager", "The disk is full: the last copy could not be saved, and is not in the history."));
    });
    QObject::connect(
        m_clipboard.get(), &Clipboard::copyTakenBack, m_clipboard.get(), [this](const HistoryItemPtr &item) {
            // Compares addresses, not contents: another entry with the same text does not match.
            history().removeUnpinned([&item](const HistoryItem &candidate) { return &candidate == item.get(); });
        });
    // Comes after the notifier, which it warns through. A failure does not stop the opening: the
    // store is then used as it is.
    applyEncryption();
    m_defaults->observe(Keys::encryptHistory, m_notifier.get(), [this](bool) { applyEncryption(); });
    return true;
}

void ClipboardManager::applyEncryption()
{
    const bool wanted = m_defaults->value(Keys::encryptHistory);
    // A setting that already agrees with the store costs nothing. A failed change leaves the
    // setting alone, so the two are compared again at its next change or the next opening.
    if (wanted == m_storage->isSealed())
        return;
    QString error;
    // Success can still fill `error`: the change is then done and reported, with a warning about
    // what was left behind.
    if (m_storage->setSealed(wanted, m_platform.keyStore, &error)) {
        if (!error.isEmpty())
            qCWarning(pastivaLog).noquote() << "The history was rewritten, but not all it left was wiped:" << error;
        qCInfo(pastivaLog) << (wanted ? "The history is encrypted now." : "The history is no longer encrypted.");
        return;
    }
    qCWarning(pastivaLog).noquote() << (wanted ? "Cannot encrypt the history:" : "Cannot decrypt the history:")
                                    << error;
    m_notifier->warn(wanted ? QCoreApplication::translate("ClipboardManager",
                         "The history could not be encrypted: the desktop's keyring did not take its key. "
                         "It stays as it was.")
                            : QCoreApplication::translate(
                                "ClipboardManager", "The history could not be decrypted, and stays encrypted."));
}

// The members are destroyed only after this body, so terminate() still finds the history, the
// settings and the store.
ClipboardManager::~ClipboardManager()
{
    terminate();
}

History &ClipboardManager::history()
{
    return m_appState->history();
}

void ClipboardManager::startCapture()
{
    m_clipboard->start();
    // The new interval is not passed on: start() is simply called again.
    m_defaults->observe(Keys::clipboardCheckInterval, m_clipboard.get(), [this](double) { m_clipboard->start(); });
}

void ClipboardManager::loadHistory()
{
    QString error;
    // A failed load is only logged; expiry, automation and text recognition start all the same.
    if (!history().load(&error))
        qCWarning(pastivaLog).noquote() << "Cannot load the history:" << error;
    m_expiry->start();
    m_automation = std::make_unique<Automation>(history(), *m_defaults, m_documents);
    m_storage->recognizeUnread();
}

void ClipboardManager::terminate()
{
    // After an explicit call, the destructor's call ends here. Without a store there is no model
    // either, and history() would dereference null.
    if (m_terminated || !m_storage)
        return;
    m_terminated = true;
    // Before the save below, so that what is saved is the emptied history.
    if (m_defaults->value(Keys::clearOnQuit))
        history().clear();
    // Quitting waits for no image's text (a hung helper would hold it for
    // good), and recognition still running must not outlive its recognizer.
    m_platform.textRecognizer.stop();
    m_storage->textRecognition().stop();
    QString error;
    // Waits for the save to finish, as the store may be destroyed right after this.
    if (!m_storage->mainContext().saveAndWait(&error))
        qCWarning(pastivaLog).noquote() << "Cannot save the history:" << error;
}

} // namespace pastiva
