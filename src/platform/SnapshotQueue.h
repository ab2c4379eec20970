#pragma once

#include "platform/Pasteboard.h"

#include <deque>
#include <optional>

namespace pastiva {

// The copies a backend has read and the history has not taken yet, each
// numbered with the change count the monitor compares.
class SnapshotQueue final {
public:
    qint64 changeCount() const { return m_changeCount; }

    // Queues another program's copy as the next change; returns its count.
    qint64 push(const QList<PasteboardItem> &items, const std::optional<ApplicationInfo> &front)
    {
        m_queue.push_back(PasteboardSnapshot{++m_changeCount, items, front});
        return m_changeCount;
    }

    std::optional<PasteboardSnapshot> take()
    {
        if (m_queue.empty())
            return std::nullopt;
        PasteboardSnapshot snapshot = std::move(m_queue.front());
        m_queue.pop_front();
        return snapshot;
    }

private:
    qint64 m_changeCount = 0;
    std::deque<PasteboardSnapshot> m_queue;
};

} // namespace pastiva
