#include "core/storage/ModelContext.h"

#include "core/logging/Logging.h"
#include "core/storage/Sealer.h"
#include "core/storage/SqliteDatabase.h"
#include "core/storage/TextRecognitionQueue.h"

#include <QHash>
#include <QTimer>

#include <cmath>
#include <thread>
#include <utility>

namespace pastiva {

namespace {

double secondsSinceEpoch(const QDateTime &time)
{
    return static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime timeFromSeconds(double seconds)
{
    // Rounds, because a product that lands just below a whole millisecond would lose one if it
    // were cut off.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), Qt::UTC);
}

} // namespace

ModelContext::ModelContext(std::shared_ptr<SqliteDatabase> database, TextRecognitionQueue *recognition, QObject *parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_recognition(recognition)
{
}

ModelContext::~ModelContext()
{
    saveAndWait();
    for (const auto &item : m_items)
        item->m_keeper = nullptr;
}

bool ModelContext::load(QString *error)
{
    QHash<qint64, HistoryItemPtr> byId;
    Records items;
    SqliteStatement rows(m_database->handle(),
        "SELECT id, application, firstCopiedAt, lastCopiedAt, numberOfCopies, pin, title, recognitionTries "
        "FROM HistoryItem ORDER BY id");
    const auto &sealer = m_database->sealer();
    // A sealed file's titles and application ids are blobs that open with its key.
    const auto openText = [&sealer](const SqliteStatement &row, int column) -> std::optional<QString> {
        if (row.isNull(column))
            return std::nullopt;
        if (!sealer)
            return row.text(column);
        const auto plain = sealer->open(row.blobView(column));
        return plain ? QString::fromUtf8(*plain) : QString();
    };
    while (rows.next()) {
        auto item = std::make_shared<HistoryItem>(HistoryItem::Token{});
        item->m_id = rows.integer(0);
        item->m_application = shared(openText(rows, 1));
        item->m_firstCopiedAt = timeFromSeconds(rows.real(2));
        item->m_lastCopiedAt = timeFromSeconds(rows.real(3));
        item->m_numberOfCopies = static_cast<int>(rows.integer(4));
        item->m_pin = rows.optionalText(5);
        item->m_title = openText(rows, 6).value_or(QString());
        const auto tries = rows.optionalInteger(7);
        item->m_recognitionTries = tries ? std::optional(static_cast<int>(*tries)) : std::nullopt;
        byId.insert(item->m_id, item);
        items.push_back(std::move(item));
    }
    if (!rows.error().isEmpty()) {
        *error = rows.error();
        return false;
    }

    // Only blobs can be left in the file: for text values length() counts
    // characters, not bytes, so those are always read. Blobs the index
    // hashes are read for their hash only.
    // A content sharing the bytes of another of its item (valueOf) is read
    // as that one, and its bytes are read from there.
    SqliteStatement contents(m_database->handle(),
        "SELECT coalesce(v.id, c.id), c.item, c.type, v.value IS NOT NULL, length(v.value), typeof(v.value) = 'blob', "
        "CASE WHEN typeof(v.value) = 'blob' AND length(v.value) > ?1 THEN NULL ELSE v.value END "
        "FROM HistoryItemContent c LEFT JOIN HistoryItemContent v ON v.id = coalesce(c.valueOf, c.id) "
        "WHERE c.item IS NOT NULL ORDER BY c.id");
    const qsizetype sealing = sealer ? Sealer::overhead : 0;
    contents.bind(1, static_cast<qint64>(hashedValueLimit + sealing));
    while (contents.next()) {
        const auto owner = byId.value(contents.integer(1));
        if (!owner)
            continue;
        const bool hasValue = contents.integer(3) != 0;
        const qsizetype byteCount = hasValue ? contents.integer(4) - sealing : 0;
        std::optional<QByteArray> resident;
        std::optional<std::size_t> hash;
        if (contents.integer(5) == 0 || byteCount <= keptValueLimit) {
            resident = contents.blob(6);
            if (sealer && resident)
                resident = sealer->open(*resident);
        } else if (byteCount <= hashedValueLimit) {
            if (!sealer)
                hash = qHash(contents.blobView(6));
            else if (const auto plain = sealer->open(contents.blobView(6)))
                hash = qHash(*plain);
        }
        owner->m_contents.push_back(HistoryItemContent::stored(
            contents.integer(0), shared(contents.text(2)), hasValue, byteCount, std::move(resident), hash, m_database));
    }
    if (!contents.error().isEmpty()) {
        *error = contents.error();
        return false;
    }

    for (const auto &item : m_items)
        unindexContents(*item);
    for (const auto &item : items) {
        item->m_keeper = this;
        item->m_storeOrder = m_nextStoreOrder++;
        indexContents(*item);
    }
    m_items = std::move(items);
    return true;
}

void ModelContext::adopt(const HistoryItemPtr &item)
{
    item->m_keeper = this;
    item->m_deleted = false;
}

void ModelContext::insert(const HistoryItemPtr &item)
{
    if (!item || item->m_keeper == this)
        return;
    adopt(item);
    item->m_storeOrder = m_nextStoreOrder++;
    m_items.push_back(item);
    indexContents(*item);
    m_changed.insert(item.get());
    scheduleAutosave();
}

QList<HistoryItemPtr> ModelContext::fetch(const Predicate &predicate) const
{
    // The list shares ownership of its records, so a caller may remove records while going through
    // it.
    QList<HistoryItemPtr> result;
    result.reserve(static_cast<qsizetype>(m_items.size()));
    for (const auto &item : m_items) {
        if (!predicate || predicate(*item))
            result << item;
    }
    return result;
}

HistoryItemPtr ModelContext::findFirst(const Predicate &predicate) const
{
    // Unlike in fetch(), the predicate must be callable: an empty std::function throws when it is
    // called.
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const auto &item) { return predicate(*item); });
    return it == m_items.end() ? nullptr : *it;
}

HistoryItemPtr ModelContext::findFirstHoldingAll(
    const QList<const HistoryItemContent *> &contents, const HistoryItem *excluded) const
{
    auto holds = [&](const HistoryItem &candidate) { return &candidate != excluded && candidate.holdsAll(contents); };
    if (contents.isEmpty())
        return findFirst(holds); // every record holds none: the first one
    // Only records listed under every content can hold them all; of the
    // fewest listed under one, the earliest that holds them all.
    ContentKey fewest = 0;
    qsizetype fewestCount = -1;
    for (const auto *content : contents) {
        const auto key = keyOf(*content);
        // If one content is listed under 500 records and another under 2, only those 2 are
        // compared byte for byte. A content listed nowhere settles the search at once.
        const auto count = m_contentIndex.count(key);
        if (count == 0)
            return nullptr;
        if (fewestCount < 0 || count < fewestCount) {
            fewest = key;
            fewestCount = count;
        }
    }
    HistoryItem *found = nullptr;
    for (auto [it, end] = m_contentIndex.equal_range(fewest); it != end; ++it) {
        auto *candidate = *it;
        // The index returns records in no useful order, so the lowest store order wins. That cheap
        // test comes first and spares comparing the contents of later records.
        if ((!found || candidate->m_storeOrder < found->m_storeOrder) && holds(*candidate))
            found = candidate;
    }
    const auto result = found ? found->shared_from_this() : nullptr;
    // Debug builds check the index against a full search, so there the cost does grow with the
    // history.
    Q_ASSERT(result == findFirst(holds));
    return result;
}

QDateTime ModelContext::newestCopyTime() const
{
    QDateTime newest;
    for (const auto &item : m_items) {
        if (!newest.isValid() || item->m_lastCopiedAt > newest)
            newest = item->m_lastCopiedAt;
    }
    return newest;
}

// A key only narrows the search: different contents can share one, so a match still has to be
// confirmed by comparing the contents.
ModelContext::ContentKey ModelContext::keyOf(const HistoryItemContent &content)
{
    // Bytes up to the hashed limit are cheap to hash (read, when they must
    // be); larger ones go by their size alone.
    std::size_t hash = 0;
    if (content.hasValue() && content.byteCount() <= hashedValueLimit) {
        // The remembered hash goes first, since value() may have to read the file. If the bytes
        // cannot be had, the hash stays 0 and the key may differ from the one listed earlier;
        // unindexContents() allows for that.
        if (content.m_valueHash)
            hash = *content.m_valueHash;
        else if (const auto value = content.value())
            hash = qHash(*value);
    }
    return qHashMulti(0, content.hasValue(), content.byteCount(), hash);
}

void ModelContext::rememberHash(HistoryItemContent &content)
{
    // Works only from bytes in memory. It has to run before evictValues() drops them, so that
    // later keys need no reading.
    if (!content.m_valueHash && content.m_resident && content.m_value && content.byteCount() <= hashedValueLimit)
        content.m_valueHash = qHash(*content.m_value);
}

std::vector<ModelContext::ContentKey> ModelContext::keysOf(const HistoryItem &item)
{
    // Copies are compared without their transient types.
    const auto &transient = HistoryItem::transientTypes();
    std::vector<ContentKey> keys;
    for (const auto &content : item.m_contents) {
        if (transient.contains(content.type()))
            continue;
        const auto key = keyOf(content);
        // Equal bytes under two types give one key. A repeated key would list the record twice,
        // and on removal its second turn would find nothing and set off the full sweep.
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    return keys;
}

void ModelContext::indexContents(HistoryItem &item)
{
    // Hashes are stored before keysOf() asks for the keys, so that the same keys can be made again
    // when the record is taken out.
    for (auto &content : item.m_contents)
        rememberHash(content);
    // Counts transient contents too, though the index leaves them out; unindexContents() subtracts
    // by the same measure.
    m_contentCount += static_cast<qsizetype>(item.m_contents.size());
    for (const auto key : keysOf(item))
        m_contentIndex.insert(key, &item);
}

// Call this while the record still has the contents it was indexed with; with others, both the
// keys and the count would be off.
void ModelContext::unindexContents(HistoryItem &item)
{
    m_contentCount -= static_cast<qsizetype>(item.m_contents.size());
    for (const auto key : keysOf(item)) {
        // Bytes that could not be read again hash otherwise: no key may
        // keep a record that is gone.
        if (m_contentIndex.remove(key, &item) == 0) {
            // The sweep drops the record under all its keys, including those this loop has not
            // reached.
            unindexEverywhere(item);
            return;
        }
    }
}

void ModelContext::unindexEverywhere(const HistoryItem &item)
{
    // Visits every entry of the index, so it serves only as the fallback when a key no longer
    // matches.
    m_contentIndex.removeIf([&item](const auto &entry) { return entry.value() == &item; });
}

ModelContext::Records::const_iterator ModelContext::position(const HistoryItem *item) const
{
    // The records are in store order, so a record is found by halving.
    if (!item || item->m_keeper != this)
        return m_items.end();
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), item->m_storeOrder,
        [](const HistoryItemPtr &held, quint64 order) { return held->m_storeOrder < order; });
    return it != m_items.end() && it->get() == item ? it : m_items.end();
}

void ModelContext::remove(const HistoryItemPtr &item)
{
    const auto it = position(item.get());
    Q_ASSERT(it == std::find(m_items.cbegin(), m_items.cend(), item));
    if (it == m_items.end())
        return;
    if (item->m_id != 0) {
        m_deletedIds.push_back(item->m_id);
        m_removed.push_back(item);
    }
    unindexContents(*item);
    item->m_deleted = true;
    item->m_keeper = nullptr;
    m_changed.remove(item.get());
    m_items.erase(it);
    scheduleAutosave();
}

void ModelContext::removeAll(const Predicate &predicate)
{
    // Goes through a copy, because remove() erases from m_items and would upset a loop over it.
    for (const auto &item : fetch(predicate))
        remove(item);
}

bool ModelContext::hasChanges() const
{
    // A running write counts as a change, since it may still fail and hand its changes back.
    return !m_changed.isEmpty() || !m_deletedIds.empty() || m_writing;
}

void ModelContext::itemChanged(HistoryItem &item)
{
    m_changed.insert(&item);
    scheduleAutosave();
}

void ModelContext::contentsChanging(HistoryItem &item)
{
    unindexContents(item);
}

void ModelContext::contentsChanged(HistoryItem &item)
{
    indexContents(item);
}

void ModelContext::scheduleAutosave()
{
    if (m_autosaveScheduled)
        return;
    m_autosaveScheduled = true;
    // The zero timer fires once control is back in the event loop, so a burst of changes ends in
    // one save. With this object as context, the timer is dropped if the object goes first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before saving, so that a change made from here on can schedule the next save.
        m_autosaveScheduled = false;
        QString error;
        if (hasChanges() && !save(&error))
            qCWarning(pastivaLog).noquote() << "Cannot save the history:" << error;
    });
}

// One write beside the main thread. The thread reads the batch and fills in the result, and the
// main thread looks at either again only after joining it.
struct ModelContext::Writing {
    quint64 number = 0;
    Pending pending;
    SaveBatch::Written written;
    std::thread thread;
};

bool ModelContext::save(QString *error)
{
    // Changes made while a large copy is being written follow it, so that
    // new rows still get their ids in store order.
    if (m_writing || !hasChanges())
        return true;
    auto pending = takePending();
    // A batch of exactly 1 MiB (1,048,576 bytes) is still written here; one byte more goes to the
    // thread.
    if (pending.batch.byteCount() > backgroundWriteLimit) {
        startWriting(std::move(pending));
        return true;
    }
    const auto written = pending.batch.write(*m_database);
    // Needed after a failure as well, because takePending() has already emptied the pending sets.
    finish(pending, written);
    if (!written.error.isEmpty() && error)
        *error = written.error;
    return written.error.isEmpty();
}

bool ModelContext::saveAndWait(QString *error)
{
    QString reason;
    if (!finishWriting(&reason)) {
        if (error)
            *error = reason;
        // What failed is pending again: one more try, on this thread.
    }
    // A failed write can leave nothing to retry, for instance when its only record was new and has
    // been removed since. The failure is still answered.
    if (!hasChanges())
        return reason.isEmpty();
    auto pending = takePending();
    const auto written = pending.batch.write(*m_database);
    finish(pending, written);
    if (!written.error.isEmpty() && error)
        *error = written.error;
    return written.error.isEmpty();
}

QString ModelContext::shared(const QString &name)
{
    auto it = m_names.constFind(name);
    if (it == m_names.cend())
        it = m_names.insert(name);
    // Returns the string held in the set. QString shares its buffer between copies, so equal names
    // cost their characters once.
    return *it;
}

std::optional<QString> ModelContext::shared(const std::optional<QString> &name)
{
    return name ? std::optional(shared(*name)) : std::nullopt;
}

ModelContext::Pending ModelContext::takePending()
{
    Pending pending;
    pending.batch.deletedIds = std::move(m_deletedIds);
    m_deletedIds.clear();
    pending.removed = std::move(m_removed);
    m_removed.clear();
    for (const auto &item : changedInStoreOrder()) {
        // What a record keeps for good shares its names (read elsewhere, on
        // the capture's thread, each copy brings its own).
        item->m_application = shared(item->m_application);
        for (auto &content : item->m_contents)
            content.m_type = shared(content.m_type);
        SaveBatch::Row row{item->m_id, item->m_application, secondsSinceEpoch(item->m_firstCopiedAt),
            secondsSinceEpoch(item->m_lastCopiedAt), item->m_numberOfCopies, item->m_pin, item->m_title,
            item->m_recognitionTries ? std::optional<qint64>(*item->m_recognitionTries) : std::nullopt,
            item->m_id == 0 || item->m_contentsChanged, {}};
        if (row.writesContents) {
            for (const auto &content : item->m_contents)
                row.contents.push_back({content.type(), content.value()});
        }
        pending.batch.rows.push_back(std::move(row));
        pending.items.push_back({item, item->m_contentsVersion});
    }
    m_changed.clear();
    return pending;
}

void ModelContext::finish(const Pending &pending, const SaveBatch::Written &written)
{
    if (!written.error.isEmpty()) {
        failed(pending, written);
        return;
    }
    m_full = false;
    for (std::size_t i = 0; i < pending.items.size(); ++i) {
        const auto &[item, version] = pending.items[i];
        const bool inserted = item->m_id == 0;
        item->m_id = written.rowIds[i];
        if (item->m_deleted) {
            // Removed while it was being written: its row goes with the next save.
            if (inserted) {
                m_deletedIds.push_back(item->m_id);
                scheduleAutosave();
            }
            continue;
        }
        // Contents replaced while these were written are written by the next save.
        if (!pending.batch.rows[i].writesContents || item->m_contentsVersion != version)
            continue;
        const auto &contentIds = written.contentIds[i];
        for (std::size_t c = 0; c < contentIds.size() && c < item->m_contents.size(); ++c)
            item->m_contents[c].m_id = contentIds[c];
        item->m_contentsChanged = false;
        evictValues(*item);
    }
}

void ModelContext::failed(const Pending &pending, const SaveBatch::Written &written)
{
    // Nothing was written: every change stays pending for the next save, but
    // for new records that did not fit on the disk. Tried again, such a copy
    // would fill the disk again and keep every later one from being saved.
    QList<HistoryItemPtr> lost;
    for (const auto &[item, version] : pending.items) {
        if (written.full && item->m_id == 0 && !item->m_deleted)
            lost << item;
    }
    if (lost.isEmpty()) {
        keepPending(pending, {});
        if (written.full && !std::exchange(m_full, true))
            emit diskFull();
        return;
    }
    // The records this save removed went with the new ones (the record a copy
    // merged with, the oldest ones the copy pushed out): the whole save is
    // undone, so they come back as they were rather than being lost as well.
    QList<HistoryItemPtr> restored;
    for (const auto &item : pending.removed) {
        if (item->m_deleted && !item->m_keeper) {
            restore(item);
            restored << item;
        }
    }
    keepPending(pending, restored);
    for (const auto &item : lost)
        remove(item);
    emit recordsLost(lost);
    if (!restored.isEmpty())
        emit recordsRestored(restored);
    if (!std::exchange(m_full, true))
        emit diskFull();
}

void ModelContext::keepPending(const Pending &pending, const QList<HistoryItemPtr> &restored)
{
    const auto isRestored = [&](qint64 id) {
        return std::any_of(
            restored.begin(), restored.end(), [id](const HistoryItemPtr &item) { return item->m_id == id; });
    };
    for (auto id : pending.batch.deletedIds) {
        if (!isRestored(id))
            m_deletedIds.push_back(id);
    }
    for (const auto &item : pending.removed) {
        if (!restored.contains(item))
            m_removed.push_back(item);
    }
    for (const auto &[item, version] : pending.items) {
        if (!item->m_deleted)
            m_changed.insert(item.get());
    }
}

void ModelContext::restore(const HistoryItemPtr &item)
{
    // Back in its place in store order, as the file still holds it.
    adopt(item);
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), item->m_storeOrder,
        [](const HistoryItemPtr &held, quint64 order) { return held->m_storeOrder < order; });
    m_items.insert(it, item);
    indexContents(*item);
}

void ModelContext::startWriting(Pending pending)
{
    m_writing = std::make_unique<Writing>();
    m_writing->pending = std::move(pending);
    m_writing->number = ++m_writes;
    m_writing->thread
        = std::thread([this, writing = m_writing.get(), path = m_database->path(), sealer = m_database->sealer()] {
              QString error;
              // A connection of its own: the main one stays free for reading.
              if (!m_writerDatabase)
                  m_writerDatabase = SqliteDatabase::open(path, &error);
              if (m_writerDatabase) {
                  m_writerDatabase->setSealer(sealer);
                  // What earlier saves left in the log goes into the file first: a
                  // write that then does not fit leaves only its own pages in the
                  // log, which its failure gives back.
                  m_writerDatabase->truncateLog();
                  writing->written = writing->pending.batch.write(*m_writerDatabase);
                  m_writerDatabase->releaseMemory();
              } else
                  writing->written.error = error;
              QMetaObject::invokeMethod(
                  this,
                  [this, number = writing->number] {
                      // Not when that write was already taken and another one runs.
                      if (m_writing && m_writing->number == number)
                          finishWriting();
                  },
                  Qt::QueuedConnection);
          });
}

bool ModelContext::finishWriting(QString *error)
{
    if (!m_writing)
        return true;
    // The result may be read only after the join.
    m_writing->thread.join();
    // Moving it out leaves m_writing null, so hasChanges() stops counting this write and the next
    // save can start.
    const auto writing = std::move(m_writing);
    finish(writing->pending, writing->written);
    if (!writing->written.error.isEmpty()) {
        // A caller that passes no place for the reason gets it in the log instead.
        if (error)
            *error = writing->written.error;
        else
            qCWarning(pastivaLog).noquote() << "Cannot save the history:" << writing->written.error;
        return false;
    }
    // Autosaves that fired during the write found save() doing nothing, so changes made meanwhile
    // need a new one.
    if (hasChanges())
        scheduleAutosave();
    return true;
}

std::vector<HistoryItemPtr> ModelContext::changedInStoreOrder() const
{
    // New rows get their ids in this order. A save usually writes one or two
    // records: finding those few beats a set lookup for every record.
    constexpr qsizetype few = 16;
    std::vector<HistoryItemPtr> changed;
    // From 17 changed records on, one pass over all records is used; it yields store order without
    // sorting.
    if (m_changed.size() > few) {
        std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(changed),
            [this](const HistoryItemPtr &item) { return m_changed.contains(item.get()); });
        return changed;
    }
    std::vector<std::size_t> positions;
    for (auto *item : m_changed) {
        // A record that is not held here is left out.
        if (const auto it = position(item); it != m_items.end())
            positions.push_back(static_cast<std::size_t>(it - m_items.begin()));
    }
    // A QSet has no order of its own: positions found as 7 and 2 become 2 and 7.
    std::sort(positions.begin(), positions.end());
    for (auto position : positions)
        changed.push_back(m_items[position]);
    return changed;
}

void ModelContext::evictValues(HistoryItem &item)
{
    for (auto &content : item.m_contents) {
        if (!content.m_resident || !content.m_value)
            continue;
        // Above 32 bytes the value is evicted; up to 32 it stays in memory, cut to its size.
        if (content.byteCount() > keptValueLimit)
            content.evictValue(m_database);
        else if (content.m_value->capacity() > content.m_value->size())
            content.m_value = QByteArray(content.m_value->constData(), content.m_value->size()); // no spare room
    }
}

void ModelContext::recognizeText(const HistoryItemPtr &item)
{
    // Without a recognition queue, the request is dropped.
    if (m_recognition)
        m_recognition->recognize(item);
}

} // namespace pastiva
