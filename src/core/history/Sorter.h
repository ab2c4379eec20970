#pragma once

#include "core/models/HistoryItem.h"
#include "core/settings/PinsPosition.h"
#include "core/settings/SorterBy.h"

#include <QList>

namespace pastiva {

class Defaults;

// The one order of the history: by the chosen criterion, then the pinned items
// moved as a block to the top or bottom. Both passes are stable, so equal items
// keep the caller's order, which is the only tie-break callers rely on.
class Sorter final {
public:
    using By = SorterBy;

    explicit Sorter(const Defaults &defaults);

    QList<HistoryItemPtr> sort(QList<HistoryItemPtr> items, By by) const;
    // The index `item` would get in sort([item] + sorted), for a `sorted` list
    // already in this order; in linear time.
    qsizetype insertionIndex(const QList<HistoryItemPtr> &sorted, const HistoryItem &item, By by) const;

private:
    static bool bySortingAlgorithm(const HistoryItem &a, const HistoryItem &b, By by);
    static bool byPinned(const HistoryItem &a, const HistoryItem &b, PinsPosition pinTo);

    const Defaults &m_defaults;
};

} // namespace pastiva
