#include "core/storage/SaveBatch.h"

#include "core/storage/Sealer.h"
#include "core/storage/SqliteDatabase.h"

namespace pastiva {

namespace {

// The statements every save runs: prepared once for each connection (their
// preparation cost more than a small save itself), told apart by address.
constexpr char beginSql[] = "BEGIN IMMEDIATE";
constexpr char commitSql[] = "COMMIT";
constexpr char rollbackSql[] = "ROLLBACK";
constexpr char removeSql[] = "DELETE FROM HistoryItem WHERE id = ?1";
constexpr char insertSql[] = "INSERT INTO HistoryItem (application, firstCopiedAt, lastCopiedAt, numberOfCopies, pin, "
                             "title, recognitionTries) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?8)";
constexpr char updateSql[] = "UPDATE HistoryItem SET application = ?1, firstCopiedAt = ?2, lastCopiedAt = ?3, "
                             "numberOfCopies = ?4, pin = ?5, title = ?6, recognitionTries = ?8 WHERE id = ?7";
constexpr char clearContentsSql[] = "DELETE FROM HistoryItemContent WHERE item = ?1";
constexpr char insertContentSql[] = "INSERT INTO HistoryItemContent (type, value, item) VALUES (?1, ?2, ?3)";
constexpr char insertSharedContentSql[]
    = "INSERT INTO HistoryItemContent (type, value, item, valueOf) VALUES (?1, NULL, ?3, ?4)";

// Equal bytes under several types of one copy (a program offering the same
// icon as application/ico and text/ico) are written once: a later content
// names the earlier one holding them. Short ones are not worth a reference.
constexpr qsizetype shortestShared = 64;

// The content of `contents` before `index` with the same bytes, if any.
std::optional<std::size_t> earlierWithSameBytes(const std::vector<SaveBatch::Content> &contents, std::size_t index)
{
    const auto &value = contents[index].value;
    if (!value || value->size() < shortestShared)
        return std::nullopt;
    for (std::size_t i = 0; i < index; ++i) {
        if (contents[i].value && *contents[i].value == *value)
            return i;
    }
    return std::nullopt;
}

// Rolls back unless committed, so a failed save leaves the file as it was.
class Transaction final {
public:
    // BEGIN IMMEDIATE takes the write lock at once, so a competing writer makes the save fail
    // here, before any row is touched, and not halfway through.
    explicit Transaction(SqliteDatabase &database)
        : m_database(database)
    {
        auto &begin = m_database.prepared(beginSql);
        m_open = begin.run();
        if (!m_open)
            m_error = begin.error();
    }
    ~Transaction()
    {
        // False after a failed BEGIN or a successful COMMIT: either way there is no transaction
        // left to end.
        if (m_open)
            m_database.prepared(rollbackSql).run();
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }
    bool commit(QString *error)
    {
        auto &commit = m_database.prepared(commitSql);
        // A COMMIT that fails, on a busy file for instance, can leave the transaction active, so
        // m_open stays true and the destructor still rolls back.
        m_open = !commit.run();
        if (m_open)
            *error = commit.error();
        return !m_open;
    }

private:
    SqliteDatabase &m_database;
    QString m_error;
    bool m_open = false;
};

// Writes the rows of one save with the connection's kept statements.
class Writer final {
public:
    explicit Writer(SqliteDatabase &database)
        : m_database(database)
    {
    }

    bool remove(qint64 id) { return done(m_database.prepared(removeSql).bind(1, id)); }

    bool write(const SaveBatch::Row &row, qint64 *id, std::vector<qint64> *contentIds)
    {
        if (row.id == 0) {
            if (!done(bindFields(m_database.prepared(insertSql), row)))
                return false;
            *id = m_database.lastInsertId();
        } else {
            *id = row.id;
            if (!done(bindFields(m_database.prepared(updateSql), row).bind(7, row.id)))
                return false;
            if (row.writesContents && !done(m_database.prepared(clearContentsSql).bind(1, row.id)))
                return false;
        }
        if (!row.writesContents)
            return true;
        for (std::size_t i = 0; i < row.contents.size(); ++i) {
            const auto &content = row.contents[i];
            if (const auto holder = earlierWithSameBytes(row.contents, i)) {
                const qint64 holderId = (*contentIds)[*holder];
                auto &insertShared = m_database.prepared(insertSharedContentSql);
                if (!done(insertShared.bind(1, content.type).bind(3, *id).bind(4, holderId)))
                    return false;
                // Its bytes are read from the content holding them.
                contentIds->push_back(holderId);
                continue;
            }
            auto &insertContent = m_database.prepared(insertContentSql);
            if (!done(insertContent.bind(1, content.type).bind(2, sealed(content.value)).bind(3, *id)))
                return false;
            contentIds->push_back(m_database.lastInsertId());
        }
        return true;
    }

    QString error() const { return m_error; }

private:
    SqliteStatement &bindFields(SqliteStatement &statement, const SaveBatch::Row &row) const
    {
        // The item's fields are parameters 1 to 6 and 8 of both the insert and the update.
        if (m_database.sealer() && row.application)
            statement.bind(1, sealed(row.application->toUtf8()));
        else
            statement.bind(1, row.application);
        statement.bind(2, row.firstCopiedAt)
            .bind(3, row.lastCopiedAt)
            .bind(4, row.numberOfCopies)
            .bind(5, row.pin)
            .bind(8, row.recognitionTries);
        // A sealed title or application id is a blob: a plain one is text.
        if (m_database.sealer())
            return statement.bind(6, sealed(row.title.toUtf8()));
        return statement.bind(6, row.title);
    }

    // The bytes as the file keeps them: sealed once it is.
    std::optional<QByteArray> sealed(const std::optional<QByteArray> &value) const
    {
        const auto &sealer = m_database.sealer();
        return value && sealer ? std::optional(sealer->seal(*value)) : value;
    }

    bool done(SqliteStatement &statement)
    {
        if (statement.run())
            return true;
        m_error = statement.error();
        return false;
    }

    SqliteDatabase &m_database;
    QString m_error;
};

} // namespace

// Absent values count as 0: contents of 10 bytes, no value and 5 bytes give 15. Titles and the
// other fields are left out.
qsizetype SaveBatch::byteCount() const
{
    qsizetype total = 0;
    for (const auto &row : rows) {
        for (const auto &content : row.contents)
            total += content.value ? content.value->size() : 0;
    }
    return total;
}

SaveBatch::Written SaveBatch::write(SqliteDatabase &database) const
{
    auto written = writeAll(database);
    // Rolled back by now; its pages would keep the disk full.
    if (written.full)
        database.truncateLog();
    return written;
}

SaveBatch::Written SaveBatch::writeAll(SqliteDatabase &database) const
{
    Written written;
    const auto failed = [&](const QString &error) {
        written.error = error;
        written.full = database.isFull();
        return written;
    };
    Transaction transaction(database);
    if (!transaction.isOpen())
        return failed(transaction.error());
    Writer writer(database);
    for (auto id : deletedIds) {
        if (!writer.remove(id))
            return failed(writer.error());
    }
    for (const auto &row : rows) {
        qint64 id = 0;
        auto &contentIds = written.contentIds.emplace_back();
        if (!writer.write(row, &id, &contentIds))
            return failed(writer.error());
        written.rowIds.push_back(id);
    }
    QString error;
    if (!transaction.commit(&error))
        return failed(error);
    return written;
}

} // namespace pastiva
