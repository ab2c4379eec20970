/*
 * Models the clipboard as a queue of snapshots. Writes, clears and simulated copies all go through
 * enqueue(), which raises the change count, stores a snapshot and emits changed(); takeSnapshot()
 * then hands them out oldest first. The primary selection is kept apart and queues nothing.
 */
#include "platform/fake/FakePasteboard.h"

namespace pastiva {

FakePasteboard::FakePasteboard(const FrontApplication *frontApplication, QObject *parent)
    : Pasteboard(parent)
    , m_frontApplication(frontApplication)
{
}

qint64 FakePasteboard::changeCount() const
{
    return m_changeCount;
}

std::optional<PasteboardSnapshot> FakePasteboard::takeSnapshot()
{
    if (m_queue.empty())
        return std::nullopt;
    PasteboardSnapshot snapshot = std::move(m_queue.front());
    m_queue.pop_front();
    return snapshot;
}

void FakePasteboard::write(const QList<PasteboardItem> &items)
{
    // Set on each write, so a successful one clears an earlier error. A refused write leaves the
    // contents, count and queue as they were.
    setWriteError(m_refuseWrites ? QStringLiteral("Could not take the clipboard") : QString());
    if (m_refuseWrites)
        return;
    m_writes << items;
    enqueue(items, m_frontApplication ? m_frontApplication->current() : std::nullopt);
}

bool FakePasteboard::writePrimary(const QList<PasteboardItem> &items)
{
    m_primary = items;
    return true;
}

void FakePasteboard::clear()
{
    ++m_clearCount;
    // Clearing is a change too: it queues a snapshot without items.
    enqueue({}, m_frontApplication ? m_frontApplication->current() : std::nullopt);
}

void FakePasteboard::markRecorded(qint64 changeCount)
{
    m_recorded << changeCount;
}

void FakePasteboard::simulateCopy(
    const QList<PasteboardItem> &items, const std::optional<ApplicationInfo> &frontApplication)
{
    enqueue(items, frontApplication);
}

void FakePasteboard::enqueue(const QList<PasteboardItem> &items, const std::optional<ApplicationInfo> &frontApplication)
{
    m_contents = items;
    // The count is raised before changed() goes out, so a slot finds changeCount() equal to the
    // newest snapshot's number.
    m_queue.push_back(PasteboardSnapshot{++m_changeCount, items, frontApplication});
    emit changed();
}

} // namespace pastiva
