#pragma once

#include "core/models/ContentLoader.h"
#include "core/storage/SqliteStatement.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace pastiva {

class Sealer;

// The history's SQLite file, opened for reading and writing with its schema
// in place. Never repairs or rewrites a file it cannot read. Stored contents
// read their bytes from it.
class SqliteDatabase final : public ContentLoader {
public:
    // Creates the file (0600) and its directory (0700) when missing. On failure
    // answers null with the reason in `error`, leaving any existing file as it was.
    static std::shared_ptr<SqliteDatabase> open(const QString &path, QString *error);
    // The bytes the database at `path` takes on disk, its write-ahead log
    // included; none while there is no database there yet (no file, or one
    // not yet written).
    static std::optional<qint64> sizeOnDisk(const QString &path);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    sqlite3 *handle() const { return m_database; }
    const QString &path() const { return m_path; }
    bool execute(const char *sql, QString *error = nullptr);
    // One statement of `sql`, prepared at its first use and kept for the
    // connection's life, reset and ready for binding: for the statements every
    // save runs, whose preparation costs more than running them. `sql` is a
    // literal: it is told apart by its address.
    SqliteStatement &prepared(const char *sql);
    qint64 lastInsertId() const;
    // Lets go of the pages this connection caches, for one used now and then.
    void releaseMemory();
    QString errorMessage() const;
    // Whether the last statement failed for want of disk space.
    bool isFull() const;
    // After a write that did not fit: the pages it left in the write-ahead
    // log go back to the file system (the log is checkpointed and cut to
    // nothing), so that the disk is not kept full by what was not saved.
    void truncateLog();

    // What seals the file's titles and contents, once it is sealed; none
    // while they are plain. Set by the store before its records are read.
    const std::shared_ptr<const Sealer> &sealer() const { return m_sealer; }
    void setSealer(std::shared_ptr<const Sealer> sealer) { m_sealer = std::move(sealer); }
    // The id of the key that sealed the file; none for a plain file.
    std::optional<QString> sealingKeyId();
    // The same file with its own connection and this one's sealer.
    std::shared_ptr<SqliteDatabase> another() const;

    // The bytes of one content, read when they are needed.
    std::optional<QByteArray> contentValue(qint64 contentId) override;
    // At most `length` of those bytes from `offset`; none when they cannot be read.
    std::optional<QByteArray> contentPiece(qint64 contentId, qsizetype offset, qsizetype length) override;
    // The same file over a connection of its own.
    std::shared_ptr<ContentLoader> openAnother() const override;

private:
    SqliteDatabase(sqlite3 *database, QString path);
    bool prepareSchema(QString *error);
    // Whether the file is ours to use: one without tables, or one with our
    // tables and their columns (a later version may have added more). An
    // error says why not.
    bool holdsOurSchemaOrNone(QString *error);
    bool addLaterColumns(QString *error);
    // The bytes as the file holds them, sealed or not.
    std::optional<QByteArray> storedValue(qint64 contentId);

    sqlite3 *m_database;
    QString m_path;
    std::vector<std::pair<const char *, std::unique_ptr<SqliteStatement>>> m_prepared;
    std::shared_ptr<const Sealer> m_sealer;
};

} // namespace pastiva
