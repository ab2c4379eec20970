#include "core/history/Sorter.h"

#include "core/history/HistoryItemDecorator.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

#include <algorithm>

namespace pastiva {

Sorter::Sorter(const Defaults &defaults)
    : m_defaults(defaults)
{
}

QList<HistoryItemPtr> Sorter::sortRows(QList<HistoryItemPtr> rows, By by) const
{
    // Newest first into the stable passes puts the newer of equal rows first.
    std::reverse(rows.begin(), rows.end());
    return sort(std::move(rows), by);
}

QList<HistoryItemPtr> Sorter::sort(QList<HistoryItemPtr> items, By by) const
{
    std::stable_sort(items.begin(), items.end(),
        [by](const HistoryItemPtr &a, const HistoryItemPtr &b) { return bySortingAlgorithm(*a, *b, by); });
    // Read once per sort: the setting cannot change while the sort runs.
    const auto pinTo = m_defaults.value(Keys::pinTo);
    std::stable_sort(items.begin(), items.end(),
        [pinTo](const HistoryItemPtr &a, const HistoryItemPtr &b) { return byPinned(*a, *b, pinTo); });
    return items;
}

bool Sorter::bySortingAlgorithm(const HistoryItem &a, const HistoryItem &b, By by)
{
    switch (by) {
    case By::lastCopiedAt:
        return a.lastCopiedAt() > b.lastCopiedAt();
    case By::firstCopiedAt:
        return a.firstCopiedAt() > b.firstCopiedAt();
    case By::numberOfCopies:
        return a.numberOfCopies() > b.numberOfCopies();
    }
    return false;
}

bool Sorter::byPinned(const HistoryItem &a, const HistoryItem &b, PinsPosition pinTo)
{
    return pinTo == PinsPosition::top ? a.pin() && !b.pin() : !a.pin() && b.pin();
}

qsizetype Sorter::insertionIndex(
    const QList<std::shared_ptr<HistoryItemDecorator>> &sorted, const HistoryItem &item, By by) const
{
    // Where a stable sort of [item] + sorted puts the item: after exactly the
    // elements that go strictly before it.
    const auto pinTo = m_defaults.value(Keys::pinTo);
    qsizetype before = 0;
    for (const auto &decorator : sorted) {
        const auto &other = *decorator->item();
        if (byPinned(other, item, pinTo) || (!byPinned(item, other, pinTo) && bySortingAlgorithm(other, item, by)))
            ++before;
    }
    return before;
}

} // namespace pastiva
