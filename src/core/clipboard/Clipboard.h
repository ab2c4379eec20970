#pragma once

#include "core/clipboard/ConcealedCopyEcho.h"
#include "core/clipboard/TakenBackCopies.h"
#include "core/models/HistoryItem.h"
#include "core/secrets/SecretKind.h"
#include "core/time/Clock.h"
#include "core/time/Scheduler.h"
#include "platform/EventModifierFlags.h"
#include "platform/Pasteboard.h"

#include <QObject>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

namespace pastiva {

class Defaults;
class KeyCodeMapper;
class KeyboardSimulator;
class ModelContext;
class Notifier;
class WindowFocus;

// Watches the clipboard, decides which changes are copies worth keeping,
// turns each into one stored HistoryItem and hands it to the new-copy hooks;
// and writes items back. Main thread only.
class Clipboard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Clipboard)

public:
    using Hook = std::function<void(const HistoryItemPtr &)>;

    Clipboard(Pasteboard &pasteboard, Defaults &defaults, ModelContext &context, QObject *parent = nullptr);
    ~Clipboard() override;

    Pasteboard &pasteboard() const { return m_pasteboard; }

    // What writing back and pasting need beyond the clipboard; any may be
    // absent (no notification, no keystroke).
    struct Services {
        Notifier *notifier = nullptr;
        const KeyCodeMapper *keyCodeMapper = nullptr;
        KeyboardSimulator *keyboard = nullptr;
        WindowFocus *windowFocus = nullptr;
        Scheduler *scheduler = nullptr; // for what waits; the main loop's when absent
        const Clock *clock = nullptr; // the system's when absent
    };
    void setServices(const Services &services) { m_services = services; }

    void onNewCopy(Hook hook);
    qint64 changeCount() const { return m_changeCount; }
    void setChangeCount(qint64 count) { m_changeCount = count; }

    // Polls at the `clipboardCheckInterval` setting (read now: call again when
    // the setting changes). A new snapshot from the backend polls at once.
    void start();
    void checkForChangesInPasteboard();

    // Writes `item` back with our own marker and its source application; the
    // write is captured at once, so the history merges it into the item.
    // Answers whether the clipboard took it (lastWriteError() says why not).
    bool copy(const HistoryItemPtr &item, bool removeFormatting = false);
    QString lastWriteError() const { return m_pasteboard.writeError(); }
    // Makes the application in front paste what is on the clipboard.
    void paste();
    // Reduces contents to plain text (and file references), when there is text.
    static HistoryItem::Contents clearFormatting(const HistoryItem::Contents &contents);

    // How long a secret that was not kept can still be kept from its notice.
    static constexpr std::chrono::seconds heldBackLifetime{60};

    // Types the user cannot switch off are never disabled.
    static const QStringList &supportedTypes();
    static const QStringList &ignoredTypes();
    QSet<QString> disabledTypes() const;

signals:
    // Its owner took the copy `item` back (see TakenBackCopies): it is no
    // copy to keep.
    void copyTakenBack(const HistoryItemPtr &item);

private:
    // Takes a copy into the store and the history, unsaved; answers the
    // record it became, if it was taken.
    HistoryItemPtr process(const PasteboardSnapshot &snapshot);
    // Gives a new copy the later of now and just after the newest record.
    void stampCopyTime(HistoryItem &item) const;
    // Saves the copies taken (their change counts, for the trace).
    void save(std::vector<qint64> &taken);
    bool ignoresNextEvent();
    bool shouldIgnore(const QStringList &types) const;
    bool shouldIgnore(const QString &bundleIdentifier) const;
    bool isEmptyString(const PasteboardItem &item) const;
    bool richText(const PasteboardItem &item) const;
    bool matchesIgnorePattern(const PasteboardItem &item) const;
    static QString applicationOf(const PasteboardSnapshot &snapshot);
    // What the copy's items give to its record, less what the rules leave out.
    HistoryItem::Contents acceptedContents(const PasteboardSnapshot &snapshot) const;
    // Stores the copy, unsaved, and hands it to the hooks.
    HistoryItemPtr record(const PasteboardSnapshot &snapshot, HistoryItem::Contents contents);
    // The kind of secret the copy's text holds, when secrets are not kept.
    std::optional<SecretKind> secretIn(const PasteboardSnapshot &snapshot) const;
    // Tells the user of a secret not kept and holds the copy a while, in
    // memory only, in case they keep it anyway.
    void holdBack(SecretKind kind, const PasteboardSnapshot &snapshot);
    void keepHeldBack(qint64 changeCount);
    void forgetHeldBack();
    Scheduler &scheduler() const;
    const Clock &clock() const;
    QStringList keptTypes(const PasteboardItem &item) const;
    std::optional<unsigned int> pasteKeyCode(EventModifierFlags flags) const;
    void pasteIntoXterm();

    Pasteboard &m_pasteboard;
    Defaults &m_defaults;
    ModelContext &m_context;
    std::vector<Hook> m_onNewCopyHooks;
    qint64 m_changeCount;
    QTimer m_timer;
    Services m_services;
    QList<PasteboardItem> m_lastWrite; // what paste() pastes
    ConcealedCopyEcho m_concealedEcho;
    mutable QSet<QString> m_reportedPatterns; // invalid ignore patterns already logged
    std::optional<PasteboardSnapshot> m_heldBack; // the last secret not kept, while its notice lasts
    Scheduler::Token m_heldBackExpiry = 0;
    TakenBackCopies m_takenBack;
};

} // namespace pastiva
