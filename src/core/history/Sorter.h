#pragma once

#include "core/models/HistoryItem.h"
#include "core/settings/PinsPosition.h"
#include "core/settings/SorterBy.h"

#include <QList>

#include <memory>

namespace pastiva {

class Defaults;
class HistoryItemDecorator;

// The one order of the history: by the chosen criterion, then the pinned items
// moved as a block to the top or bottom. Items equal by both go newer row
// first: copies made within one millisecond have equal times, and must read
// the same whether the list was loaded from the store or grown copy by copy.
class Sorter final {
public:
    using By = SorterBy;

    explicit Sorter(const Defaults &defaults);

    // The store's rows, oldest first as they are kept, in this order.
    QList<HistoryItemPtr> sortRows(QList<HistoryItemPtr> rows, By by) const;
    // `items` in this order; equal items keep their order in `items`, so a list
    // already in this order may be sorted again after one item changed.
    QList<HistoryItemPtr> sort(QList<HistoryItemPtr> items, By by) const;
    // The index `item`, the newest row, would get in a list `sorted` already
    // in this order: before its equals. For an unpinned item in logarithmic
    // time, in linear time for a pinned one (the pinned block need not be in
    // order). Read through the decorators, so no list of items is built for it.
    qsizetype insertionIndex(
        const QList<std::shared_ptr<HistoryItemDecorator>> &sorted, const HistoryItem &item, By by) const;
    // Where `item` is in such a list, or -1.
    qsizetype indexOf(const QList<std::shared_ptr<HistoryItemDecorator>> &sorted, const HistoryItem &item, By by) const;
    // The number of pinned items in such a list, from its pinned end.
    qsizetype pinnedCount(const QList<std::shared_ptr<HistoryItemDecorator>> &sorted) const;

private:
    static bool bySortingAlgorithm(const HistoryItem &a, const HistoryItem &b, By by);
    static bool byPinned(const HistoryItem &a, const HistoryItem &b, PinsPosition pinTo);

    const Defaults &m_defaults;
};

} // namespace pastiva
