#pragma once

#include "core/models/HistoryItem.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

namespace pastiva {

class Defaults;
class SqliteDatabase;
class SqliteStatement;
class TextRecognitionQueue;

// The records of the history in memory, with their pending changes. Inserted
// records are seen by fetches at once; save() writes every pending change in
// one transaction. Changes nobody saves (a merge, a pin, a recognised title)
// are saved automatically when control returns to the event loop.
// Main thread only.
class ModelContext final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModelContext)

public:
    using Predicate = std::function<bool(const HistoryItem &)>;

    ModelContext(std::shared_ptr<SqliteDatabase> database, const Defaults &defaults, TextRecognitionQueue *recognition,
        QObject *parent = nullptr);
    ~ModelContext() override;

    // Reads every record; large content bytes stay in the file until used.
    bool load(QString *error);

    void insert(const HistoryItemPtr &item);
    // In store order, oldest row first (inserted records last); no sort.
    QList<HistoryItemPtr> fetch(const Predicate &predicate = {}) const;
    // The first record in that order the predicate holds for, without a list.
    HistoryItemPtr findFirst(const Predicate &predicate) const;
    qsizetype count() const { return static_cast<qsizetype>(m_items.size()); }
    qsizetype contentCount() const;
    void remove(const HistoryItemPtr &item);
    void removeAll(const Predicate &predicate = {});
    // Deletions leave fetches at once; kept for callers that expect the step.
    void processPendingChanges() { }
    bool hasChanges() const;
    bool save(QString *error = nullptr);

    const Defaults &defaults() const { return m_defaults; }

    // Contents up to this size stay in memory; larger ones are read on demand.
    static constexpr qsizetype residentValueLimit = 64 * 1024;

private:
    friend class HistoryItem;
    void itemChanged(HistoryItem *item);
    void recognizeText(const HistoryItemPtr &item);
    void scheduleAutosave();
    void adopt(const HistoryItemPtr &item);

    // The records with unsaved changes, in the order they are kept.
    std::vector<HistoryItemPtr> changedInStoreOrder() const;
    static SqliteStatement &bindFields(SqliteStatement &statement, const HistoryItem &item);
    bool writeInserted(HistoryItem &item, QString *error);
    bool writeUpdated(HistoryItem &item, QString *error);
    bool writeContents(HistoryItem &item, QString *error);
    void evictLargeValues(HistoryItem &item);

    std::shared_ptr<SqliteDatabase> m_database;
    const Defaults &m_defaults;
    TextRecognitionQueue *m_recognition;
    std::vector<HistoryItemPtr> m_items;
    std::vector<qint64> m_deletedIds;
    QSet<HistoryItem *> m_changed;
    bool m_autosaveScheduled = false;
};

} // namespace pastiva
