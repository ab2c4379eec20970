#pragma once

#include "core/models/HistoryItem.h"

#include <QStringList>

#include <vector>

namespace pastiva {

class Defaults;
class History;
class KeyCodeMapper;

// The pinned items of a history as they are edited together: in a steady
// order, and each with the letters it may change its pin to.
class PinnedItems final {
public:
    PinnedItems(const History &history, const Defaults &defaults, const KeyCodeMapper &mapper);

    // Oldest first copy first, so that copying a pin again does not move it.
    std::vector<HistoryItemPtr> inOrder() const;
    // The pin's own letter and the supported ones no item holds, sorted;
    // none for an item without a pin.
    QStringList choices(const HistoryItem &item) const;
    // Gives `item` a letter of its choices; answers whether its pin changed.
    // No choice removes a pin: that is unpinning, done elsewhere.
    bool changePin(HistoryItem &item, const QString &letter) const;

private:
    const History &m_history;
    const Defaults &m_defaults;
    const KeyCodeMapper &m_mapper;
};

} // namespace pastiva
