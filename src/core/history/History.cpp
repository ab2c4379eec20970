#include "core/history/History.h"

#include "core/clipboard/Clipboard.h"
#include "core/clipboard/KeyboardLayout.h"
#include "core/history/PinLetters.h"
#include "core/logging/Logging.h"
#include "core/notifications/Notifier.h"
#include "core/settings/Defaults.h"
#include "core/settings/HistoryItemAction.h"
#include "core/settings/Keys.h"
#include "core/storage/ModelContext.h"
#include "platform/KeyCodeMapper.h"
#include "platform/PasteboardType.h"

#include <algorithm>

namespace pastiva {

namespace {

bool isPinned(const DecoratorPtr &decorator)
{
    return decorator->isPinned();
}

bool hasPin(const HistoryItem &item)
{
    return item.pin().has_value();
}

[[maybe_unused]] qsizetype indexOfItem(const Decorators &decorators, const HistoryItemPtr &item)
{
    for (qsizetype i = 0; i < decorators.size(); ++i) {
        if (decorators[i]->item() == item)
            return i;
    }
    return -1;
}

QList<HistoryItemPtr> itemsOf(const Decorators &decorators)
{
    QList<HistoryItemPtr> items;
    items.reserve(decorators.size());
    for (const auto &decorator : decorators)
        items << decorator->item();
    return items;
}

DecoratorPtr makeDecorator(PresentationContext &presentation, const HistoryItemPtr &item, KeyShortcuts shortcuts = {})
{
    return std::make_shared<HistoryItemDecorator>(presentation, item, std::move(shortcuts));
}

} // namespace

History::History(const Dependencies &dependencies, QObject *parent)
    : QObject(parent)
    , m_context(dependencies.context)
    , m_clipboard(dependencies.clipboard)
    , m_defaults(dependencies.defaults)
    , m_keyCodeMapper(dependencies.keyCodeMapper)
    , m_presentation(dependencies.presentation)
    , m_notifier(dependencies.notifier)
    , m_scheduler(dependencies.scheduler)
    , m_search(dependencies.defaults)
    , m_sorter(dependencies.defaults)
    , m_throttler(0.2, dependencies.scheduler)
{
    followSettings();
    connect(&m_context, &ModelContext::recordsLost, this, &History::forget);
    connect(&m_context, &ModelContext::recordsRestored, this, &History::takeBack);
}

void History::forget(const QList<HistoryItemPtr> &records)
{
    // Already out of the store: only their rows in the lists go.
    for (const auto &record : records) {
        const auto it = std::find_if(
            m_all.cbegin(), m_all.cend(), [&](const DecoratorPtr &decorator) { return decorator->item() == record; });
        if (it != m_all.cend())
            remove(*it, false);
    }
}

void History::takeBack(const QList<HistoryItemPtr> &records)
{
    // Back in the store already: only their rows in the lists come back.
    const auto by = m_defaults.value(Keys::sortBy);
    for (const auto &record : records) {
        const auto &pin = record->pin();
        auto decorator = makeDecorator(m_presentation, record,
            pin ? KeyShortcut::create(*pin, m_defaults.value(Keys::pasteByDefault)) : KeyShortcuts());
        m_all.insert(m_sorter.insertionIndex(m_all, *record, by), std::move(decorator));
    }
    setItems(m_all);
    updateShortcuts();
    emit itemsAddedOrRemoved();
}

void History::followSettings()
{
    m_defaults.observe(Keys::pasteByDefault, this, [this](bool) { updateShortcuts(); });
    m_defaults.observe(Keys::sortBy, this, [this](SorterBy) { load(); });
    m_defaults.observe(Keys::pinTo, this, [this](PinsPosition) { load(); });
    m_defaults.observe(Keys::imageMaxHeight, this, [this](int) {
        for (const auto &decorator : m_items)
            decorator->sizeImages();
    });
    m_defaults.observe(Keys::showSpecialSymbols, this, [this](bool shown) {
        for (const auto &decorator : m_items) {
            const auto title = decorator->item()->generateTitle(shown);
            decorator->item()->setTitle(title);
            decorator->setTitle(title);
        }
    });
}

bool History::load(QString *)
{
    const auto sorted = m_sorter.sortRows(m_context.fetch(), m_defaults.value(Keys::sortBy));
    Decorators all;
    all.reserve(sorted.size());
    for (const auto &item : sorted)
        all << makeDecorator(m_presentation, item);
    m_all = std::move(all);
    setItems(m_all);
    updateShortcuts();
    emit itemsAddedOrRemoved();
    return true;
}

int History::sizeLimit() const
{
    // A stored size below one would never let the trimming loop end.
    return std::max(1, m_defaults.value(Keys::size));
}

DecoratorPtr History::add(const HistoryItemPtr &item)
{
    for (;;) {
        // Read through const iterators: these passes must not copy the list.
        if (m_all.size() - m_sorter.pinnedCount(m_all) < sizeLimit())
            break;
        const auto last = std::find_if(m_all.crbegin(), m_all.crend(), [](const auto &d) { return !isPinned(d); });
        remove(*last, false); // written with the copy, by the caller's save
    }

    qsizetype replacedIndex = -1;
    DecoratorPtr replaced;
    if (const auto similar = findSimilarItem(item)) {
        if (!isModified(item))
            item->setContents(similar->contents());
        item->setFirstCopiedAt(similar->firstCopiedAt());
        item->setNumberOfCopies(item->numberOfCopies() + similar->numberOfCopies());
        item->setPin(similar->pin());
        item->setTitle(similar->title());
        // A copy we wrote ourselves keeps our application as its source.
        if (!item->contentData({PasteboardType::fromPastiva()}))
            item->setApplication(similar->application());
        m_context.remove(similar);
        replacedIndex = m_sorter.indexOf(m_all, *similar, m_defaults.value(Keys::sortBy));
        Q_ASSERT(replacedIndex == indexOfItem(m_all, similar));
        // The shown list is replaced below unless a pin keeps its place: let
        // go of it first, so changing this one does not copy every decorator.
        if (!item->pin() && m_items.isSharedWith(m_all))
            m_items.clear();
        if (replacedIndex >= 0)
            replaced = m_all.takeAt(replacedIndex);
        removeFromSessionLog([&](const HistoryItem &logged) { return &logged == similar.get(); });
    } else if (m_notifier) {
        // Only a copy that is new to the history is announced.
        QMetaObject::invokeMethod(
            this, [this, title = item->title()] { m_notifier->notify(title, Sound::write); }, Qt::QueuedConnection);
    }
    m_sessionLog.insert(m_clipboard.changeCount(), item);

    const auto &pin = item->pin();
    auto decorator = makeDecorator(
        m_presentation, item, pin ? KeyShortcut::create(*pin, m_defaults.value(Keys::pasteByDefault)) : KeyShortcuts());
    if (pin && replacedIndex >= 0) {
        // A pinned item keeps its place, and the shown list its order, with the
        // new decorator where the old one was (rather than a decorator of a
        // deleted record).
        m_all.insert(replacedIndex, decorator);
        const auto shown = m_items.indexOf(replaced);
        if (shown >= 0) {
            m_items.replace(shown, decorator);
            emit itemsChanged();
        }
        return decorator;
    }
    const auto index = m_sorter.insertionIndex(m_all, *item, m_defaults.value(Keys::sortBy));
    // The shown list is replaced just below: let go of it first, so the
    // insertion does not copy every decorator (itemsChanged is sent all the same).
    if (m_items.isSharedWith(m_all))
        m_items.clear();
    m_all.insert(index, decorator);
    setItems(m_all);
    updateUnpinnedShortcuts();
    emit itemsAddedOrRemoved();
    return decorator;
}

HistoryItemPtr History::findSimilarItem(const HistoryItemPtr &item) const
{
    // The item's lasting contents are picked once, not once per candidate.
    if (auto similar = m_context.findFirstHoldingAll(item->lastingContents(), item.get()))
        return similar;
    return isModified(item);
}

HistoryItemPtr History::isModified(const HistoryItemPtr &item) const
{
    const auto count = item->modified();
    return count ? m_sessionLog.value(*count) : nullptr;
}

void History::deleteItem(DecoratorPtr decorator)
{
    if (decorator)
        remove(std::move(decorator), true);
}

qsizetype History::removeUnpinned(const std::function<bool(const HistoryItem &)> &picked)
{
    Decorators forgotten;
    for (const auto &decorator : m_all) {
        if (!isPinned(decorator) && picked(*decorator->item()))
            forgotten << decorator;
    }
    for (const auto &decorator : forgotten)
        remove(decorator, false);
    if (!forgotten.isEmpty())
        m_context.save(); // a failing save is ignored, as when deleting one item
    return forgotten.size();
}

void History::remove(DecoratorPtr decorator, bool save)
{
    withLogging(QStringLiteral("Removing history item"), [&] {
        m_context.remove(decorator->item());
        if (save)
            m_context.save();
    });
    cleanup(decorator);
    if (removeFromLists(decorator))
        emit itemsChanged();
    if (m_selectedItem == decorator)
        setSelectedItem(nullptr);
    const auto *deleted = decorator->item().get();
    removeFromSessionLog([deleted](const HistoryItem &logged) { return &logged == deleted; });
    updateUnpinnedShortcuts();
    emit itemsAddedOrRemoved();
}

bool History::removeFromLists(const DecoratorPtr &decorator)
{
    // By position: removing the first element leaves room before the list
    // for the next copy, where new copies usually go. A decorator is in a
    // list once; it is looked for from both ends, as trimming removes the
    // oldest copies, which are at the end.
    auto removeFrom = [&](Decorators &list) {
        qsizetype at = -1;
        for (qsizetype front = 0, back = list.size() - 1; at < 0 && front <= back; ++front, --back)
            at = list.at(front) == decorator ? front : list.at(back) == decorator ? back : -1;
        Q_ASSERT(at == list.indexOf(decorator));
        if (at >= 0)
            list.removeAt(at);
        return at >= 0;
    };
    if (!m_items.isSharedWith(m_all)) {
        removeFrom(m_all);
        return removeFrom(m_items);
    }
    // Showing everything: one removal, and the shown list shares it again,
    // rather than each list copying every decorator to remove one.
    m_items.clear();
    const bool shown = removeFrom(m_all);
    m_items = m_all;
    return shown;
}

void History::clear()
{
    withLogging(QStringLiteral("Clearing history"), [&] {
        Decorators kept;
        for (const auto &decorator : m_all) {
            if (isPinned(decorator))
                kept << decorator;
            else
                cleanup(decorator);
        }
        m_all = kept;
        setItems(m_all);
        if (m_selectedItem && !m_selectedItem->isPinned())
            setSelectedItem(nullptr);
        removeFromSessionLog([](const HistoryItem &logged) { return !logged.pin(); });
        m_context.removeAll([](const HistoryItem &item) { return !item.pin(); });
        m_context.save();
    });
    clearSystemClipboardIfAsked();
    emit cleared();
    emit itemsAddedOrRemoved();
}

void History::clearAll()
{
    withLogging(QStringLiteral("Clearing all history"), [&] {
        for (const auto &decorator : m_all)
            cleanup(decorator);
        m_all.clear();
        setItems(m_all);
        setSelectedItem(nullptr);
        m_sessionLog.clear();
        m_context.removeAll();
        m_context.save();
    });
    clearSystemClipboardIfAsked();
    emit cleared();
    emit itemsAddedOrRemoved();
}

void History::clearSystemClipboardIfAsked()
{
    if (m_defaults.value(Keys::clearSystemClipboard))
        m_clipboard.pasteboard().clear();
}

bool History::select(const DecoratorPtr &decorator, EventModifierFlags modifiers)
{
    if (!decorator)
        return false;
    const auto &item = decorator->item();
    const auto flags = comparableModifiers(modifiers);
    bool copied = false;
    if (flags != EventModifierFlags()) {
        const auto action = historyItemAction(flags, HistoryItemActionSettings::current(m_defaults));
        if (action == HistoryItemAction::none)
            return false;
        emit itemChosen(decorator);
        copied = m_clipboard.copy(item, action == HistoryItemAction::pasteWithoutFormatting);
        if (copied && action != HistoryItemAction::copy)
            m_clipboard.paste();
    } else {
        emit itemChosen(decorator);
        copied = m_clipboard.copy(item, m_defaults.value(Keys::removeFormattingByDefault));
        if (copied && m_defaults.value(Keys::pasteByDefault))
            m_clipboard.paste();
    }
    QMetaObject::invokeMethod(
        this, [this] { setSearchQuery(QString()); }, Qt::QueuedConnection);
    return copied;
}

void History::togglePin(const DecoratorPtr &decorator)
{
    if (!decorator)
        return;
    const auto &item = decorator->item();
    if (item->pin()) {
        item->setPin(std::nullopt);
        m_mayHoldShortcuts.push_back(decorator.get()); // its pin's, until renumbered
    } else {
        const auto pin
            = PinLetters::randomAvailable(m_context.fetch(hasPin), PinLetters::supported(m_defaults, m_keyCodeMapper));
        // With every letter taken there is nothing to pin to: an empty pin would
        // make an item that looks pinned but answers to no key.
        if (pin.isEmpty())
            return;
        item->setPin(pin);
    }
    const auto sorted = m_sorter.sort(itemsOf(m_all), m_defaults.value(Keys::sortBy));
    const auto from = m_all.indexOf(decorator);
    const auto to = sorted.indexOf(item);
    if (from >= 0 && to >= 0)
        m_all.move(from, to);
    setItems(m_all);
    setSearchQuery(QString());
    updateUnpinnedShortcuts();
    if (!item->pin())
        emit unpinned(decorator);
}

void History::updateShortcuts()
{
    for (const auto &decorator : pinnedItems()) {
        if (const auto &pin = decorator->item()->pin())
            decorator->setShortcuts(KeyShortcut::create(*pin, m_defaults.value(Keys::pasteByDefault)));
    }
    updateUnpinnedShortcuts();
}

void History::updateUnpinnedShortcuts()
{
    const bool pasteByDefault = m_defaults.value(Keys::pasteByDefault);
    // A shared copy: a decorator's observers run while the loop goes on.
    const auto items = m_items;
    // Beyond the tenth, only the unpinned items that may still hold a
    // shortcut need a look: once those are seen the rest hold none, so a
    // long history is not read to its end for every copy.
    auto unseen = m_mayHoldShortcuts;
    std::vector<const HistoryItemDecorator *> holding;
    qsizetype position = 0;
    for (const auto &decorator : items) {
        if (position >= 10 && unseen.empty())
            break;
        std::erase(unseen, decorator.get());
        if (isPinned(decorator))
            continue;
        if (!decorator->isVisible()) {
            if (!decorator->shortcuts().isEmpty())
                holding.push_back(decorator.get());
            continue;
        }
        // The tenth item answers to 0, the key after 9 on the number row.
        if (++position <= 10) {
            decorator->setShortcuts(KeyShortcut::create(QString::number(position % 10), pasteByDefault));
            holding.push_back(decorator.get());
        } else if (!decorator->shortcuts().isEmpty()) {
            decorator->setShortcuts({});
        }
    }
    // Those not shown keep their shortcuts until they are shown again; those
    // deleted are forgotten.
    for (const auto *decorator : unseen) {
        if (std::any_of(m_all.cbegin(), m_all.cend(), [decorator](const auto &d) { return d.get() == decorator; }))
            holding.push_back(decorator);
    }
    m_mayHoldShortcuts = std::move(holding);
}

DecoratorPtr History::pressedShortcutItem(unsigned int keyCode, EventModifierFlags modifiers) const
{
    const auto action = historyItemAction(modifiers, HistoryItemActionSettings::current(m_defaults));
    if (action == HistoryItemAction::none)
        return nullptr; // a key without a copy or paste modifier is typing
    // Held with Ctrl or Alt, a letter is read by its QWERTY position on the
    // layouts whose shortcuts are (a Russian user's Alt+K is the key labelled K
    // on a US keyboard), as the popup's own chords are: a pin letter shows as
    // that key, so it must answer to it.
    const bool byPosition = modifiers.testAnyFlags(EventModifierFlags(EventModifier::ctrl) | EventModifier::alt)
        && KeyboardLayout::current(m_keyCodeMapper).ctrlSwitchesToQWERTY;
    const auto mapped = byPosition ? m_keyCodeMapper.qwertyKey(keyCode) : m_keyCodeMapper.key(keyCode);
    const auto key = mapped ? std::optional<int>(*mapped) : std::nullopt;
    for (const auto &decorator : m_items) {
        for (const auto &shortcut : decorator->shortcuts()) {
            if (shortcut.key == key)
                return decorator;
        }
    }
    return nullptr;
}

Decorators History::pinnedItems() const
{
    Decorators pinned;
    std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(pinned), isPinned);
    return pinned;
}

Decorators History::unpinnedItems() const
{
    Decorators unpinned;
    std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(unpinned),
        [](const DecoratorPtr &decorator) { return !isPinned(decorator); });
    return unpinned;
}

void History::setSelectedItem(const DecoratorPtr &decorator)
{
    if (m_selectedItem == decorator)
        return;
    if (m_selectedItem)
        m_selectedItem->setSelected(false);
    m_selectedItem = decorator;
    if (m_selectedItem)
        m_selectedItem->setSelected(true);
    emit selectedItemChanged();
}

void History::setSearchQuery(const QString &query)
{
    if (m_searchQuery != query) {
        m_searchQuery = query;
        emit searchQueryChanged();
    }
    m_throttler.throttle([this] { runSearch(); });
}

void History::runSearch()
{
    updateItems(m_search.search(m_searchQuery, m_all, Search::Ranges::whenAsked));
    updateUnpinnedShortcuts();
    emit searchFinished();
}

void History::updateItems(const QList<Search::SearchResult> &results)
{
    Decorators found;
    found.reserve(results.size());
    const auto style = m_defaults.value(Keys::highlightMatch);
    for (const auto &result : results) {
        if (result.deferredRanges)
            result.object->highlight(m_searchQuery, result.deferredRanges, style);
        else
            result.object->highlight(m_searchQuery, result.ranges, style);
        found << result.object;
    }
    setItems(std::move(found));
}

void History::setItems(Decorators items)
{
    if (m_items != items) {
        m_items = std::move(items);
        emit itemsChanged();
    }
}

void History::cleanup(const DecoratorPtr &decorator)
{
    decorator->releaseImages();
}

void History::removeFromSessionLog(const std::function<bool(const HistoryItem &)> &predicate)
{
    for (auto it = m_sessionLog.begin(); it != m_sessionLog.end();) {
        if (predicate(*it.value()))
            it = m_sessionLog.erase(it);
        else
            ++it;
    }
}

void History::withLogging(const QString &message, const std::function<void()> &block) const
{
    const bool logging = pastivaLog().isInfoEnabled();
    if (logging)
        qCInfo(pastivaLog).noquote() << message + QStringLiteral(" Before: ") + dataCounts();
    block();
    if (logging)
        qCInfo(pastivaLog).noquote() << message + QStringLiteral(" After: ") + dataCounts();
}

QString History::dataCounts() const
{
    return QStringLiteral("HistoryItem=%1 HistoryItemContent=%2").arg(m_context.count()).arg(m_context.contentCount());
}

} // namespace pastiva
