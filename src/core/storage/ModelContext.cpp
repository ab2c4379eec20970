#include "core/storage/ModelContext.h"

#include "core/logging/Logging.h"
#include "core/storage/SqliteDatabase.h"
#include "core/storage/TextRecognitionQueue.h"

#include <QHash>
#include <QTimer>

#include <cmath>

namespace pastiva {

namespace {

double secondsSinceEpoch(const QDateTime &time)
{
    return static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime timeFromSeconds(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), Qt::UTC);
}

// One shared string for each distinct value: a long history names the same few
// types and applications thousands of times.
class Strings final {
public:
    QString shared(const QString &text)
    {
        auto it = m_strings.constFind(text);
        if (it == m_strings.cend())
            it = m_strings.insert(text);
        return *it;
    }
    std::optional<QString> shared(const std::optional<QString> &text)
    {
        return text ? std::optional(shared(*text)) : std::nullopt;
    }

private:
    QSet<QString> m_strings;
};

// Rolls back unless committed, so a failed save leaves the file as it was.
class Transaction final {
public:
    explicit Transaction(SqliteDatabase &database)
        : m_database(database)
        , m_open(database.execute("BEGIN IMMEDIATE;", &m_error))
    {
    }
    ~Transaction()
    {
        if (m_open)
            m_database.execute("ROLLBACK;");
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }
    bool commit(QString *error)
    {
        m_open = !m_database.execute("COMMIT;", error);
        return !m_open;
    }

private:
    SqliteDatabase &m_database;
    QString m_error;
    bool m_open;
};

} // namespace

ModelContext::ModelContext(std::shared_ptr<SqliteDatabase> database, const Defaults &defaults,
    TextRecognitionQueue *recognition, QObject *parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_defaults(defaults)
    , m_recognition(recognition)
{
}

ModelContext::~ModelContext()
{
    if (hasChanges())
        save();
    for (const auto &item : m_items)
        item->m_context = nullptr;
}

bool ModelContext::load(QString *error)
{
    QHash<qint64, HistoryItemPtr> byId;
    std::vector<HistoryItemPtr> items;
    Strings strings;
    SqliteStatement rows(m_database->handle(),
        "SELECT id, application, firstCopiedAt, lastCopiedAt, numberOfCopies, pin, title "
        "FROM HistoryItem ORDER BY id");
    while (rows.next()) {
        auto item = std::make_shared<HistoryItem>(HistoryItem::Token{});
        item->m_id = rows.integer(0);
        item->m_application = strings.shared(rows.optionalText(1));
        item->m_firstCopiedAt = timeFromSeconds(rows.real(2));
        item->m_lastCopiedAt = timeFromSeconds(rows.real(3));
        item->m_numberOfCopies = static_cast<int>(rows.integer(4));
        item->m_pin = rows.optionalText(5);
        item->m_title = rows.text(6);
        byId.insert(item->m_id, item);
        items.push_back(std::move(item));
    }
    if (!rows.error().isEmpty()) {
        *error = rows.error();
        return false;
    }

    // Only blobs can be left in the file: for text values length() counts
    // characters, not bytes, so those are always read.
    SqliteStatement contents(m_database->handle(),
        "SELECT id, item, type, value IS NOT NULL, length(value), "
        "CASE WHEN typeof(value) = 'blob' AND length(value) > ?1 THEN NULL ELSE value END "
        "FROM HistoryItemContent WHERE item IS NOT NULL ORDER BY id");
    contents.bind(1, static_cast<qint64>(residentValueLimit));
    while (contents.next()) {
        const auto owner = byId.value(contents.integer(1));
        if (!owner)
            continue;
        owner->m_contents.push_back(HistoryItemContent::stored(contents.integer(0), strings.shared(contents.text(2)),
            contents.integer(3) != 0, contents.integer(4), contents.blob(5), m_database));
    }
    if (!contents.error().isEmpty()) {
        *error = contents.error();
        return false;
    }

    for (const auto &item : items)
        item->m_context = this;
    m_items = std::move(items);
    return true;
}

void ModelContext::adopt(const HistoryItemPtr &item)
{
    item->m_context = this;
    item->m_deleted = false;
}

void ModelContext::insert(const HistoryItemPtr &item)
{
    if (!item || item->m_context == this)
        return;
    adopt(item);
    m_items.push_back(item);
    m_changed.insert(item.get());
    scheduleAutosave();
}

QList<HistoryItemPtr> ModelContext::fetch(const Predicate &predicate) const
{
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
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const auto &item) { return predicate(*item); });
    return it == m_items.end() ? nullptr : *it;
}

qsizetype ModelContext::contentCount() const
{
    qsizetype total = 0;
    for (const auto &item : m_items)
        total += static_cast<qsizetype>(item->m_contents.size());
    return total;
}

void ModelContext::remove(const HistoryItemPtr &item)
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end())
        return;
    if (item->m_id != 0)
        m_deletedIds.push_back(item->m_id);
    item->m_deleted = true;
    item->m_context = nullptr;
    m_changed.remove(item.get());
    m_items.erase(it);
    scheduleAutosave();
}

void ModelContext::removeAll(const Predicate &predicate)
{
    for (const auto &item : fetch(predicate))
        remove(item);
}

bool ModelContext::hasChanges() const
{
    return !m_changed.isEmpty() || !m_deletedIds.empty();
}

void ModelContext::itemChanged(HistoryItem *item)
{
    m_changed.insert(item);
    scheduleAutosave();
}

void ModelContext::scheduleAutosave()
{
    if (m_autosaveScheduled)
        return;
    m_autosaveScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_autosaveScheduled = false;
        QString error;
        if (hasChanges() && !save(&error))
            qCWarning(pastivaLog).noquote() << "Cannot save the history:" << error;
    });
}

bool ModelContext::save(QString *error)
{
    if (!hasChanges())
        return true;
    QString reason;
    Transaction transaction(*m_database);
    bool ok = transaction.isOpen();
    if (!ok)
        reason = transaction.error();

    if (ok && !m_deletedIds.empty()) {
        SqliteStatement remove(m_database->handle(), "DELETE FROM HistoryItem WHERE id = ?1");
        for (auto id : m_deletedIds) {
            if (!(ok = remove.bind(1, id).run())) {
                reason = remove.error();
                break;
            }
        }
    }
    // Row ids handed out inside a transaction that is rolled back are void:
    // remember the old ones to put back.
    struct Written {
        HistoryItem *item;
        qint64 id;
        std::vector<qint64> contentIds;
    };
    std::vector<Written> written;
    for (const auto &item : changedInStoreOrder()) {
        if (!ok)
            break;
        Written before{item.get(), item->m_id, {}};
        for (const auto &content : item->m_contents)
            before.contentIds.push_back(content.m_id);
        written.push_back(std::move(before));
        ok = item->m_id == 0 ? writeInserted(*item, &reason) : writeUpdated(*item, &reason);
    }
    if (ok)
        ok = transaction.commit(&reason);
    if (!ok) {
        for (auto &[item, id, contentIds] : written) {
            item->m_id = id;
            for (std::size_t i = 0; i < contentIds.size() && i < item->m_contents.size(); ++i)
                item->m_contents[i].m_id = contentIds[i];
        }
        if (error)
            *error = reason;
        return false;
    }

    m_deletedIds.clear();
    m_changed.clear();
    for (const auto &entry : written) {
        entry.item->m_contentsChanged = false;
        evictLargeValues(*entry.item);
    }
    return true;
}

std::vector<HistoryItemPtr> ModelContext::changedInStoreOrder() const
{
    // New rows get their ids in this order. A save usually writes one or two
    // records: finding those few beats a set lookup for every record.
    constexpr qsizetype few = 16;
    std::vector<HistoryItemPtr> changed;
    if (m_changed.size() > few) {
        std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(changed),
            [this](const HistoryItemPtr &item) { return m_changed.contains(item.get()); });
        return changed;
    }
    std::vector<std::size_t> positions;
    for (auto *item : m_changed) {
        const auto it = std::find_if(
            m_items.begin(), m_items.end(), [item](const HistoryItemPtr &held) { return held.get() == item; });
        if (it != m_items.end())
            positions.push_back(static_cast<std::size_t>(it - m_items.begin()));
    }
    std::sort(positions.begin(), positions.end());
    for (auto position : positions)
        changed.push_back(m_items[position]);
    return changed;
}

SqliteStatement &ModelContext::bindFields(SqliteStatement &statement, const HistoryItem &item)
{
    // The item's fields are parameters 1 to 6 of both the insert and the update.
    return statement.bind(1, item.m_application)
        .bind(2, secondsSinceEpoch(item.m_firstCopiedAt))
        .bind(3, secondsSinceEpoch(item.m_lastCopiedAt))
        .bind(4, static_cast<qint64>(item.m_numberOfCopies))
        .bind(5, item.m_pin)
        .bind(6, item.m_title);
}

bool ModelContext::writeInserted(HistoryItem &item, QString *error)
{
    SqliteStatement insert(m_database->handle(),
        "INSERT INTO HistoryItem (application, firstCopiedAt, lastCopiedAt, numberOfCopies, pin, "
        "title) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    bindFields(insert, item);
    if (!insert.run()) {
        *error = insert.error();
        return false;
    }
    item.m_id = m_database->lastInsertId();
    return writeContents(item, error);
}

bool ModelContext::writeUpdated(HistoryItem &item, QString *error)
{
    SqliteStatement update(m_database->handle(),
        "UPDATE HistoryItem SET application = ?1, firstCopiedAt = ?2, lastCopiedAt = ?3, "
        "numberOfCopies = ?4, pin = ?5, title = ?6 WHERE id = ?7");
    bindFields(update, item).bind(7, item.m_id);
    if (!update.run()) {
        *error = update.error();
        return false;
    }
    if (!item.m_contentsChanged)
        return true;
    SqliteStatement clear(m_database->handle(), "DELETE FROM HistoryItemContent WHERE item = ?1");
    if (!clear.bind(1, item.m_id).run()) {
        *error = clear.error();
        return false;
    }
    return writeContents(item, error);
}

bool ModelContext::writeContents(HistoryItem &item, QString *error)
{
    SqliteStatement insert(
        m_database->handle(), "INSERT INTO HistoryItemContent (type, value, item) VALUES (?1, ?2, ?3)");
    for (auto &content : item.m_contents) {
        if (!insert.bind(1, content.type()).bind(2, content.value()).bind(3, item.m_id).run()) {
            *error = insert.error();
            return false;
        }
        content.m_id = m_database->lastInsertId();
    }
    return true;
}

void ModelContext::evictLargeValues(HistoryItem &item)
{
    for (auto &content : item.m_contents) {
        if (content.m_resident && content.byteCount() > residentValueLimit)
            content.evictValue(m_database);
    }
}

void ModelContext::recognizeText(const HistoryItemPtr &item)
{
    if (m_recognition)
        m_recognition->recognize(item);
}

} // namespace pastiva
