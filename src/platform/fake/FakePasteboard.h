#pragma once

#include "platform/Pasteboard.h"

#include <QList>

#include <deque>

namespace pastiva {

// An in-memory clipboard for tests of the model: other programs' copies are
// simulated, and what the model wrote, cleared and marked can be inspected.
class FakePasteboard final : public Pasteboard {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakePasteboard)

public:
    // `frontApplication` (may be null) stamps our own writes.
    explicit FakePasteboard(const FrontApplication *frontApplication = nullptr, QObject *parent = nullptr);

    qint64 changeCount() const override;
    std::optional<PasteboardSnapshot> takeSnapshot() override;
    void write(const QList<PasteboardItem> &items) override;
    bool writePrimary(const QList<PasteboardItem> &items) override;
    void clear() override;
    void markRecorded(qint64 changeCount) override;

    // Makes later writes fail as when another program holds on to the clipboard.
    void refuseWrites(bool refuse) { m_refuseWrites = refuse; }

    // Another program copies `items` while `frontApplication` is in front.
    void simulateCopy(const QList<PasteboardItem> &items, const std::optional<ApplicationInfo> &frontApplication = {});

    // What the clipboard holds now.
    const QList<PasteboardItem> &contents() const { return m_contents; }
    // Every write, oldest first.
    const QList<QList<PasteboardItem>> &writes() const { return m_writes; }
    int clearCount() const { return m_clearCount; }
    // What the primary selection holds now.
    const QList<PasteboardItem> &primary() const { return m_primary; }
    const QList<qint64> &recordedChangeCounts() const { return m_recorded; }
    qsizetype queuedSnapshots() const { return static_cast<qsizetype>(m_queue.size()); }

private:
    void enqueue(const QList<PasteboardItem> &items, const std::optional<ApplicationInfo> &frontApplication);

    const FrontApplication *m_frontApplication;
    qint64 m_changeCount = 0;
    std::deque<PasteboardSnapshot> m_queue;
    QList<PasteboardItem> m_contents;
    QList<PasteboardItem> m_primary;
    QList<QList<PasteboardItem>> m_writes;
    int m_clearCount = 0;
    bool m_refuseWrites = false;
    QList<qint64> m_recorded;
};

} // namespace pastiva
