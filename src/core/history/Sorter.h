#pragma once

#include "core/models/HistoryItem.h"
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

private:
    static bool bySortingAlgorithm(const HistoryItem &a, const HistoryItem &b, By by);
    bool byPinned(const HistoryItem &a, const HistoryItem &b) const;

    const Defaults &m_defaults;
};

} // namespace pastiva
