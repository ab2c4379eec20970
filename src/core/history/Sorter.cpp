#include "core/history/Sorter.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

#include <algorithm>

namespace pastiva {

Sorter::Sorter(const Defaults &defaults)
    : m_defaults(defaults)
{
}

QList<HistoryItemPtr> Sorter::sort(QList<HistoryItemPtr> items, By by) const
{
    std::stable_sort(items.begin(), items.end(),
        [by](const HistoryItemPtr &a, const HistoryItemPtr &b) { return bySortingAlgorithm(*a, *b, by); });
    std::stable_sort(items.begin(), items.end(),
        [this](const HistoryItemPtr &a, const HistoryItemPtr &b) { return byPinned(*a, *b); });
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

bool Sorter::byPinned(const HistoryItem &a, const HistoryItem &b) const
{
    const bool pinsOnTop = m_defaults.value(Keys::pinTo) == PinsPosition::top;
    return pinsOnTop ? a.pin() && !b.pin() : !a.pin() && b.pin();
}

} // namespace pastiva
