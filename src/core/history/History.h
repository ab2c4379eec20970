#pragma once

#include "core/history/Sorter.h"
#include "core/presentation/HistoryItemDecorator.h"
#include "core/search/Search.h"
#include "core/time/Throttler.h"
#include "platform/EventModifierFlags.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <vector>

namespace pastiva {

class Clipboard;
class Defaults;
class KeyCodeMapper;
class ModelContext;
class Notifier;
class PresentationContext;

// The history in memory: one decorator per stored item in display order, and
// every operation that changes it. Main thread only.
class History final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(History)

public:
    struct Dependencies {
        ModelContext &context;
        Clipboard &clipboard;
        Defaults &defaults;
        const KeyCodeMapper &keyCodeMapper;
        PresentationContext &presentation;
        Notifier *notifier = nullptr;
        Scheduler &scheduler = Scheduler::main();
    };

    explicit History(const Dependencies &dependencies, QObject *parent = nullptr);

    // Reads every record from the store into `all` and `items`.
    bool load(QString *error = nullptr);
    // A copy just captured (inserted in the store and titled): merged into an
    // earlier copy of the same content, or added in its sorted place, after
    // the oldest copies made room for it. The caller saves the store next, so
    // that the copy and what it changed are written together.
    DecoratorPtr add(const HistoryItemPtr &item);
    void deleteItem(DecoratorPtr decorator); // by value: callers may pass an element of the lists
    // Removes the unpinned items `picked` chooses, with one save; pinned ones
    // are never asked about. Answers how many went.
    qsizetype removeUnpinned(const std::function<bool(const HistoryItem &)> &picked);
    // Removes every unpinned item; clearAll() removes pinned ones too.
    void clear();
    void clearAll();
    // Writes the item back and, as the held modifiers and settings say, pastes it.
    // `modifiers` are those of the event that chose it; none for automation.
    // Answers whether the item went onto the clipboard; when it did not,
    // nothing is pasted (that would paste what another program put there).
    bool select(const DecoratorPtr &decorator, EventModifierFlags modifiers = {});
    Clipboard &clipboard() const { return m_clipboard; }

    void togglePin(const DecoratorPtr &decorator);
    void updateShortcuts();
    void updateUnpinnedShortcuts();
    // The item whose shortcut the key of `keyCode` presses with `modifiers`, if any.
    DecoratorPtr pressedShortcutItem(unsigned int keyCode, EventModifierFlags modifiers) const;

    const Decorators &items() const { return m_items; }
    const Decorators &all() const { return m_all; }
    Decorators pinnedItems() const;
    Decorators unpinnedItems() const;
    const DecoratorPtr &selectedItem() const { return m_selectedItem; }
    void setSelectedItem(const DecoratorPtr &decorator);
    const QString &searchQuery() const { return m_searchQuery; }
    // Every assignment runs the search after 0.2 s of quiet.
    void setSearchQuery(const QString &query);
    // Runs a search still waiting for the typing to pause, so that what is
    // chosen next is chosen among the matches of what was typed.
    void finishSearch() { m_throttler.flush(); }

    const Sorter &sorter() const { return m_sorter; }
    // What the views read beside the items: the settings and the keyboard layout.
    Defaults &defaults() const { return m_defaults; }
    PresentationContext &presentation() const { return m_presentation; }
    const KeyCodeMapper &keyCodeMapper() const { return m_keyCodeMapper; }
    Scheduler &scheduler() const { return m_scheduler; }

signals:
    void itemsChanged();
    void selectedItemChanged();
    void searchQueryChanged();
    // After a load, a copy taking a row of its own, a deletion or a clear:
    // the list's height may have changed.
    void itemsAddedOrRemoved();
    // The unpinned items (or all) were removed by the user.
    void cleared();
    // Sent before the item goes onto the clipboard: a paste that follows
    // must reach the window that had the keyboard before the popup.
    void itemChosen(const DecoratorPtr &decorator);
    // The item lost its pin and moved among the copies of its time.
    void unpinned(const DecoratorPtr &decorator);
    // The search ran and `items` holds what it found.
    void searchFinished();

private:
    HistoryItemPtr findSimilarItem(const HistoryItemPtr &item) const;
    HistoryItemPtr isModified(const HistoryItemPtr &item) const;
    void runSearch();
    void updateItems(const QList<Search::SearchResult> &results);
    void setItems(Decorators items);
    // Takes the decorator out of `all` and `items`; answers whether it was shown.
    bool removeFromLists(const DecoratorPtr &decorator);
    // Removes the decorator's record from the store and the lists; `save`
    // writes the removal at once.
    void remove(DecoratorPtr decorator, bool save); // by value, as deleteItem
    // Lets go of records the store lost (they could not be saved).
    void forget(const QList<HistoryItemPtr> &records);
    // Takes back records the store restored (a save that removed them failed).
    void takeBack(const QList<HistoryItemPtr> &records);
    static void cleanup(const DecoratorPtr &decorator);
    void withLogging(const QString &message, const std::function<void()> &block) const;
    QString dataCounts() const;
    void removeFromSessionLog(const std::function<bool(const HistoryItem &)> &predicate);
    void clearSystemClipboardIfAsked();
    int sizeLimit() const;
    void followSettings();

    ModelContext &m_context;
    Clipboard &m_clipboard;
    Defaults &m_defaults;
    const KeyCodeMapper &m_keyCodeMapper;
    PresentationContext &m_presentation;
    Notifier *m_notifier;
    Scheduler &m_scheduler;

    Decorators m_items;
    DecoratorPtr m_selectedItem;
    QString m_searchQuery;
    Search m_search;
    Sorter m_sorter;
    Throttler m_throttler;
    QHash<qint64, HistoryItemPtr> m_sessionLog;
    Decorators m_all;
    // Every unpinned decorator that may hold a shortcut (the numbered ones
    // and those just unpinned), for identity only: some may be gone.
    std::vector<const HistoryItemDecorator *> m_mayHoldShortcuts;
};

} // namespace pastiva
