#include "core/storage/SealingSwitch.h"

#include "core/storage/Sealer.h"
#include "core/storage/SqliteDatabase.h"

#include <vector>

namespace pastiva {

namespace {

// One value as it is to be written: from the present form to the new one.
class Rewriter final {
public:
    Rewriter(std::shared_ptr<const Sealer> from, std::shared_ptr<const Sealer> to)
        : m_from(std::move(from))
        , m_to(std::move(to))
    {
    }

    // The plain bytes of a stored value; none when it does not open.
    std::optional<QByteArray> plain(QByteArrayView stored) const
    {
        if (!m_from)
            return stored.toByteArray();
        return m_from->open(stored);
    }

    // Binds the new form of a text column (a title, an application id).
    bool bindText(SqliteStatement &statement, int index, const SqliteStatement &row, int column) const
    {
        if (row.isNull(column)) {
            statement.bind(index, std::optional<QString>());
            return true;
        }
        const auto bytes = plain(row.blobView(column));
        if (!bytes)
            return false;
        if (m_to)
            statement.bind(index, std::optional(m_to->seal(*bytes)));
        else
            statement.bind(index, QString::fromUtf8(*bytes));
        return true;
    }

    std::optional<QByteArray> value(QByteArrayView stored) const
    {
        auto bytes = plain(stored);
        if (bytes && m_to)
            bytes = m_to->seal(*bytes);
        return bytes;
    }

private:
    std::shared_ptr<const Sealer> m_from;
    std::shared_ptr<const Sealer> m_to;
};

const QString unopened = QStringLiteral("a stored value does not open with the history's key");

bool rewriteItems(SqliteDatabase &database, const Rewriter &rewriter, QString *error)
{
    std::vector<qint64> ids;
    SqliteStatement list(database.handle(), "SELECT id FROM HistoryItem");
    while (list.next())
        ids.push_back(list.integer(0));
    SqliteStatement read(database.handle(), "SELECT id, application, title FROM HistoryItem WHERE id = ?1");
    SqliteStatement update(database.handle(), "UPDATE HistoryItem SET application = ?1, title = ?2 WHERE id = ?3");
    for (const auto id : ids) {
        read.reset();
        read.bind(1, id);
        if (!read.next()) {
            *error = read.error();
            return false;
        }
        // The bound values are copies: the row is let go before it is updated.
        const bool bound = rewriter.bindText(update, 1, read, 1) && rewriter.bindText(update, 2, read, 2);
        read.reset();
        if (!bound) {
            update.reset();
            *error = unopened;
            return false;
        }
        if (!update.bind(3, id).run()) {
            *error = update.error();
            return false;
        }
    }
    return true;
}

bool rewriteContents(SqliteDatabase &database, const Rewriter &rewriter, QString *error)
{
    // One value in memory at a time: images may be large.
    std::vector<qint64> ids;
    SqliteStatement list(database.handle(), "SELECT id FROM HistoryItemContent WHERE value IS NOT NULL");
    while (list.next())
        ids.push_back(list.integer(0));
    SqliteStatement read(database.handle(), "SELECT value FROM HistoryItemContent WHERE id = ?1");
    SqliteStatement update(database.handle(), "UPDATE HistoryItemContent SET value = ?1 WHERE id = ?2");
    for (const auto id : ids) {
        read.reset();
        read.bind(1, id);
        if (!read.next()) {
            *error = read.error();
            return false;
        }
        const auto value = rewriter.value(read.blobView(0));
        read.reset();
        if (!value) {
            *error = unopened;
            return false;
        }
        if (!update.bind(1, value).bind(2, id).run()) {
            *error = update.error();
            return false;
        }
    }
    return true;
}

bool markKey(SqliteDatabase &database, bool sealed, const QString &keyId, QString *error)
{
    if (!database.execute("DELETE FROM Sealing", error))
        return false;
    if (!sealed)
        return true;
    SqliteStatement insert(database.handle(), "INSERT INTO Sealing (keyId) VALUES (?1)");
    if (insert.bind(1, keyId).run())
        return true;
    *error = insert.error();
    return false;
}

} // namespace

bool SealingSwitch::run(SqliteDatabase &database, std::shared_ptr<const Sealer> to, const QString &keyId,
    QString *error, const StepHook &reached)
{
    const auto step = [&reached](Step done) {
        if (reached)
            reached(done);
    };
    const Rewriter rewriter(database.sealer(), to);
    if (!database.execute("BEGIN IMMEDIATE", error))
        return false;
    if (!rewriteItems(database, rewriter, error) || !rewriteContents(database, rewriter, error)
        || !markKey(database, to != nullptr, keyId, error)) {
        database.execute("ROLLBACK");
        return false;
    }
    step(Step::rewritten);
    if (!database.execute("COMMIT", error)) {
        database.execute("ROLLBACK");
        return false;
    }
    database.setSealer(std::move(to));
    step(Step::committed);
    // The old forms are still in the log and in pages the rewrite freed:
    // the log goes into the file and is cut to nothing, and the file is
    // built anew. Failures here leave a whole file; they are only reported.
    QString problem;
    if (!database.execute("PRAGMA wal_checkpoint(TRUNCATE);", &problem))
        *error = problem;
    step(Step::checkpointed);
    if (!database.execute("VACUUM;", &problem) || !database.execute("PRAGMA wal_checkpoint(TRUNCATE);", &problem))
        *error = problem;
    step(Step::vacuumed);
    return true;
}

} // namespace pastiva
