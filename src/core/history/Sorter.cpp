#include "core/history/Sorter.h"

#include "core/presentation/HistoryItemDecorator.h"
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
    auto goesBefore = [&](const std::shared_ptr<HistoryItemDecorator> &decorator) {
        const auto &other = *decorator->item();
        return byPinned(other, item, pinTo) || (!byPinned(item, other, pinTo) && bySortingAlgorithm(other, item, by));
    };
    auto count = [&] { return std::count_if(sorted.cbegin(), sorted.cend(), goesBefore); };
    // A pinned item is counted: the pinned block need not be in order (a
    // re-copied pin keeps its place with its new time).
    if (item.pin())
        return count();
    // For an unpinned one, the elements going before it are a prefix of the
    // list (the pins at the top, then the unpinned ones going before it), so
    // the place is found by halving. A list out of order shows at the place
    // found at worst: then it is counted.
    const auto at = std::partition_point(sorted.cbegin(), sorted.cend(), goesBefore);
    const qsizetype index = at - sorted.cbegin();
    const bool consistent
        = (index == 0 || goesBefore(sorted[index - 1])) && (index == sorted.size() || !goesBefore(sorted[index]));
    Q_ASSERT(!consistent || index == count());
    return consistent ? index : count();
}

qsizetype Sorter::indexOf(
    const QList<std::shared_ptr<HistoryItemDecorator>> &sorted, const HistoryItem &item, By by) const
{
    auto holdsItem
        = [&](const std::shared_ptr<HistoryItemDecorator> &decorator) { return decorator->item().get() == &item; };
    auto linear = [&] {
        const auto found = std::find_if(sorted.cbegin(), sorted.cend(), holdsItem);
        return found == sorted.cend() ? qsizetype(-1) : qsizetype(found - sorted.cbegin());
    };
    if (item.pin())
        return linear();
    // An unpinned item lies among its equals, after the elements that go
    // before it: found by halving, then read through its equals.
    const auto pinTo = m_defaults.value(Keys::pinTo);
    auto first = std::partition_point(sorted.cbegin(), sorted.cend(), [&](const auto &decorator) {
        const auto &other = *decorator->item();
        return byPinned(other, item, pinTo) || (!byPinned(item, other, pinTo) && bySortingAlgorithm(other, item, by));
    });
    for (; first != sorted.cend(); ++first) {
        if (holdsItem(*first))
            return first - sorted.cbegin();
        const auto &other = *(*first)->item();
        if (byPinned(item, other, pinTo) || (!byPinned(other, item, pinTo) && bySortingAlgorithm(item, other, by)))
            break; // past its equals
    }
    // Not among its equals: the list is not in order there after all.
    return linear();
}

qsizetype Sorter::pinnedCount(const QList<std::shared_ptr<HistoryItemDecorator>> &sorted) const
{
    // The pins are one block at their end of the list.
    auto pinned = [](const std::shared_ptr<HistoryItemDecorator> &decorator) { return decorator->isPinned(); };
    const qsizetype count = m_defaults.value(Keys::pinTo) == PinsPosition::top
        ? std::find_if_not(sorted.cbegin(), sorted.cend(), pinned) - sorted.cbegin()
        : std::find_if_not(sorted.crbegin(), sorted.crend(), pinned) - sorted.crbegin();
    Q_ASSERT(count == std::count_if(sorted.cbegin(), sorted.cend(), pinned));
    return count;
}

} // namespace pastiva
