#pragma once

#include "core/storage/Storage.h"
#include "platform/PlatformServices.h"

#include <QString>

#include <memory>

namespace pastiva {

class AppState;
class Automation;
class Clipboard;
class Defaults;
class History;
class HistoryExpiry;
class Notifier;
class PresentationContext;
class RecordingPause;
class Scheduler;

// The clipboard manager without its windows, over the desktop's services:
// the settings, the store, capture into the history, the popup's model and
// automation. The program, its tests and its benchmarks all build this one
// object, so that none of them wires the model by hand.
class ClipboardManager final {
public:
    // Where the user's files are.
    struct Places {
        QString settings; // the settings file's folder
        Storage::File database;
        QString documents; // where automation saves files

        // The user's: $XDG_CONFIG_HOME/Pastiva, the history in $XDG_DATA_HOME.
        static Places standard();
    };

    // Settings (migrated from older versions), the store with its records,
    // and the history's model over them, with capture wired into the
    // history; nothing runs yet. None, with the reason, when the store cannot
    // be opened: nothing works without it.
    static std::unique_ptr<ClipboardManager> create(
        const PlatformServices &platform, Places places, Scheduler &scheduler, QString *error);
    ~ClipboardManager();
    ClipboardManager(const ClipboardManager &) = delete;
    ClipboardManager &operator=(const ClipboardManager &) = delete;

    // Watches the clipboard at the polling interval, and follows its changes.
    void startCapture();
    // Reads the history from the store; automation answers from then on.
    void loadHistory();
    // Clears the history when the settings ask for that and saves it. Runs
    // once, however often it is called.
    void terminate();

    Defaults &defaults() { return *m_defaults; }
    Storage &storage() { return *m_storage; }
    PresentationContext &presentation() { return *m_presentation; }
    Notifier &notifier() { return *m_notifier; }
    Clipboard &clipboard() { return *m_clipboard; }
    AppState &appState() { return *m_appState; }
    RecordingPause &recordingPause() { return *m_recordingPause; }
    History &history();
    // None until the history is loaded.
    Automation *automation() { return m_automation.get(); }

private:
    ClipboardManager(const PlatformServices &platform, const QString &settings, QString documents);
    bool openStore(Storage::File database, Scheduler &scheduler, QString *error);
    // Seals the history or makes it plain, as the setting asks.
    void applyEncryption();

    const PlatformServices m_platform;
    const QString m_documents;
    std::unique_ptr<Defaults> m_defaults;
    std::unique_ptr<Storage> m_storage;
    // Outlives the history's decorators, which hold its images and icons.
    std::unique_ptr<PresentationContext> m_presentation;
    std::unique_ptr<Notifier> m_notifier;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<AppState> m_appState;
    std::unique_ptr<RecordingPause> m_recordingPause;
    std::unique_ptr<HistoryExpiry> m_expiry;
    std::unique_ptr<Automation> m_automation;
    bool m_terminated = false;
};

} // namespace pastiva
