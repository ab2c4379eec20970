#pragma once

#include "core/models/HistoryItem.h"
#include "core/models/HistoryItemKeeper.h"
#include "core/storage/SaveBatch.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace pastiva {

class SqliteDatabase;
class SqliteStatement;
class TextRecognitionQueue;

// The records of the history in memory, with their pending changes. Inserted
// records are seen by fetches at once; save() writes every pending change in
// one transaction. Changes nobody saves (a merge, a pin, a recognised title)
// are saved automatically when control returns to the event loop. A save of
// many bytes (a large copy) is written by a thread of its own over a second
// connection, so that the program stays responsive meanwhile.
// Main thread only.
class ModelContext final : public QObject, public HistoryItemKeeper {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModelContext)

public:
    using Predicate = std::function<bool(const HistoryItem &)>;

    ModelContext(
        std::shared_ptr<SqliteDatabase> database, TextRecognitionQueue *recognition, QObject *parent = nullptr);
    ~ModelContext() override;

    // Reads every record; content bytes (but the shortest) stay in the file
    // until used.
    bool load(QString *error);

    void insert(const HistoryItemPtr &item);
    // In store order, oldest row first (inserted records last); no sort.
    QList<HistoryItemPtr> fetch(const Predicate &predicate = {}) const;
    // The first record in that order the predicate holds for, without a list.
    HistoryItemPtr findFirst(const Predicate &predicate) const;
    // The first record in that order, other than `excluded`, that holds each of
    // `contents` byte for byte (HistoryItem::holdsAll): found through an index
    // of the records' contents, so its cost does not grow with the history.
    HistoryItemPtr findFirstHoldingAll(
        const QList<const HistoryItemContent *> &contents, const HistoryItem *excluded) const;
    // The latest last-copy time of the records; invalid when there are none.
    QDateTime newestCopyTime() const;
    qsizetype count() const { return static_cast<qsizetype>(m_items.size()); }
    qsizetype contentCount() const { return m_contentCount; }
    // Removed items leave fetches at once, before the next save.
    void remove(const HistoryItemPtr &item);
    void removeAll(const Predicate &predicate = {});
    // Also while a save is being written beside the main thread.
    bool hasChanges() const;
    // Writes every pending change in one transaction. One that writes more than
    // backgroundWriteLimit bytes is written beside the main thread, and changes
    // made meanwhile are saved after it; its failure is logged, not answered.
    bool save(QString *error = nullptr);
    // Waits for a write beside the main thread, then saves what is left on
    // this one: for the end of the program.
    bool saveAndWait(QString *error = nullptr);

    // Once saved, the bytes of a content are read from the file when needed,
    // except those of a content this small, which cost about what the
    // reading would.
    static constexpr qsizetype keptValueLimit = 32;
    // Contents up to this size are found by the hash of their bytes (see
    // below); larger ones by their size alone, and compared when found.
    static constexpr qsizetype hashedValueLimit = 64 * 1024;
    // Saves writing more bytes than this do not hold up the main thread.
    static constexpr qsizetype backgroundWriteLimit = 1024 * 1024;

signals:
    // New records a save could not write for want of disk space: they have
    // left the store (nothing of them is in the file), and the rest of that
    // save is written by the next one, so later copies are saved.
    void recordsLost(const QList<HistoryItemPtr> &records);
    // Records such a save had removed, back in the store as they were (the
    // file still holds them): what went out with the lost records.
    void recordsRestored(const QList<HistoryItemPtr> &records);
    // The disk was full, the first time since the last save that worked.
    void diskFull();

private:
    void itemChanged(HistoryItem &item) override;
    void contentsChanging(HistoryItem &item) override;
    void contentsChanged(HistoryItem &item) override;
    void recognizeText(const HistoryItemPtr &item) override;
    void scheduleAutosave();
    void adopt(const HistoryItemPtr &item);

    // The changes of one save, taken from the records, and where they came
    // from (with the version of the contents written).
    struct Pending {
        SaveBatch batch;
        std::vector<std::pair<HistoryItemPtr, quint64>> items;
        std::vector<HistoryItemPtr> removed; // the stored records behind batch.deletedIds
    };
    struct Writing;
    Pending takePending();
    // Gives the records the ids they were written with; after a failure the
    // changes are pending again.
    void finish(const Pending &pending, const SaveBatch::Written &written);
    void failed(const Pending &pending, const SaveBatch::Written &written);
    // After a failed save: its changes are pending again, but for the
    // removals of `restored`.
    void keepPending(const Pending &pending, const QList<HistoryItemPtr> &restored);
    // A removed record that is still in the file, taken back.
    void restore(const HistoryItemPtr &item);
    void startWriting(Pending pending);
    // Waits for the write beside the main thread, if any, and takes its result.
    bool finishWriting(QString *error = nullptr);

    // Every record under the bytes of each of its contents (byte count and,
    // up to hashedValueLimit, their hash; equal bytes of several types count
    // once), so that a record holding given contents is looked up, not
    // searched for. Kept in step with every change of a record's contents; a
    // key holds few records, as equal contents are few. A content keeps its
    // hash, so that bytes left in the file are not read for it.
    using ContentKey = std::size_t;
    static ContentKey keyOf(const HistoryItemContent &content);
    static void rememberHash(HistoryItemContent &content);
    // The keys of a record's lasting contents, each once.
    static std::vector<ContentKey> keysOf(const HistoryItem &item);
    void indexContents(HistoryItem &item);
    void unindexContents(HistoryItem &item);
    void unindexEverywhere(const HistoryItem &item);

    // One string for each distinct application and type name: a long
    // history names the same few thousands of times.
    QString shared(const QString &name);
    std::optional<QString> shared(const std::optional<QString> &name);

    // In store order. A full history drops its oldest record for each new
    // one: a deque lets go of its front without moving the rest.
    using Records = std::deque<HistoryItemPtr>;
    // Where a record of this context is kept; end() for any other.
    Records::const_iterator position(const HistoryItem *item) const;
    // The records with unsaved changes, in the order they are kept.
    std::vector<HistoryItemPtr> changedInStoreOrder() const;
    // Once its contents are in the file, their bytes leave memory.
    void evictValues(HistoryItem &item);

    std::shared_ptr<SqliteDatabase> m_database;
    TextRecognitionQueue *m_recognition;
    Records m_items;
    std::vector<qint64> m_deletedIds;
    std::vector<HistoryItemPtr> m_removed; // removed since the last save, while still in the file
    QSet<HistoryItem *> m_changed;
    QMultiHash<ContentKey, HistoryItem *> m_contentIndex;
    QSet<QString> m_names;
    qsizetype m_contentCount = 0;
    quint64 m_nextStoreOrder = 0;
    bool m_autosaveScheduled = false;
    bool m_full = false; // the last save failed for want of disk space
    std::unique_ptr<Writing> m_writing;
    quint64 m_writes = 0;
    std::shared_ptr<SqliteDatabase> m_writerDatabase; // used by the writing thread only
};

} // namespace pastiva
