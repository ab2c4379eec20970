/*
 * Reads the history anew on every call and keeps no list of its own, so a changed pin shows in the
 * next call's order and letters.
 */
#include "core/history/PinnedItems.h"

#include "core/history/History.h"
#include "core/history/PinLetters.h"

#include <algorithm>

namespace pastiva {

PinnedItems::PinnedItems(const History &history, const Defaults &defaults, const KeyCodeMapper &mapper)
    : m_history(history)
    , m_defaults(defaults)
    , m_mapper(mapper)
{
}

std::vector<HistoryItemPtr> PinnedItems::inOrder() const
{
    std::vector<HistoryItemPtr> pinned;
    for (const auto &decorator : m_history.all()) {
        const auto &item = decorator->item();
        if (item->pin() && !item->isDeleted())
            pinned.push_back(item);
    }
    std::stable_sort(pinned.begin(), pinned.end(),
        [](const HistoryItemPtr &a, const HistoryItemPtr &b) { return a->firstCopiedAt() < b->firstCopiedAt(); });
    return pinned;
}

QStringList PinnedItems::choices(const HistoryItem &item) const
{
    if (!item.pin())
        return {};
    QList<HistoryItemPtr> items;
    for (const auto &decorator : m_history.all())
        items << decorator->item();
    auto choices = PinLetters::available(items, PinLetters::supported(m_defaults, m_mapper));
    // The item's own letter may be missing here, as taken or as unsupported, so it is added back.
    if (!choices.contains(*item.pin()))
        choices << *item.pin();
    choices.sort();
    return choices;
}

bool PinnedItems::changePin(HistoryItem &item, const QString &letter) const
{
    // The first test is needed because choices() contains the letter already held. An item without
    // a pin has no choices, so it is refused here too.
    if (item.pin() == letter || !choices(item).contains(letter))
        return false;
    item.setPin(letter);
    return true;
}

} // namespace pastiva
