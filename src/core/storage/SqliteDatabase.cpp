#include "core/storage/SqliteDatabase.h"

#include "core/logging/Logging.h"
#include "core/storage/Sealer.h"
#include "files/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pastiva {

namespace {

// Table and column names are what outside tools see; keep them stable.
const char *const schema = R"(
BEGIN;
CREATE TABLE IF NOT EXISTS HistoryItem (
    id INTEGER PRIMARY KEY,
    application TEXT NULL,
    firstCopiedAt REAL NOT NULL,
    lastCopiedAt REAL NOT NULL,
    numberOfCopies INTEGER NOT NULL,
    pin TEXT NULL,
    title TEXT NOT NULL,
    recognitionTries INTEGER NULL
);
CREATE TABLE IF NOT EXISTS HistoryItemContent (
    id INTEGER PRIMARY KEY,
    type TEXT NOT NULL,
    value BLOB NULL,
    item INTEGER NULL REFERENCES HistoryItem(id) ON DELETE CASCADE,
    valueOf INTEGER NULL
);
CREATE INDEX IF NOT EXISTS HistoryItemContentByItem ON HistoryItemContent(item);
-- One row while the titles and contents are sealed: the id of their key in
-- the desktop's keyring (the key itself is never in the file).
CREATE TABLE IF NOT EXISTS Sealing (
    keyId TEXT NOT NULL
);
COMMIT;
)";

// How long a statement waits for another connection's lock before it fails.
constexpr int busyTimeoutMs = 5000;

bool createPrivately(const QString &path, QString *error)
{
    if (!PrivateFiles::makeDirectory(QFileInfo(path).absolutePath(), error))
        return false;
    // O_EXCL: an existing file is opened as it is, never truncated.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    else if (errno != EEXIST) {
        *error = QStringLiteral("Cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

} // namespace

std::shared_ptr<SqliteDatabase> SqliteDatabase::open(const QString &path, QString *error)
{
    if (!createPrivately(path, error))
        return nullptr;
    sqlite3 *handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr) != SQLITE_OK) {
        *error = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
        sqlite3_close(handle);
        return nullptr;
    }
    // Before the first statement: a connection that opens while another one
    // closes finds the file locked for a moment, and would fail at once.
    sqlite3_busy_timeout(handle, busyTimeoutMs);
    std::shared_ptr<SqliteDatabase> database(new SqliteDatabase(handle, path));
    if (!database->prepareSchema(error))
        return nullptr;
    return database;
}

SqliteDatabase::SqliteDatabase(sqlite3 *database, QString path)
    : m_database(database)
    , m_path(std::move(path))
{
}

std::optional<qint64> SqliteDatabase::sizeOnDisk(const QString &path)
{
    const QFileInfo database(path);
    if (!database.exists() || database.size() < 2)
        return std::nullopt;
    // In WAL mode recent changes live in the -wal file until the next
    // checkpoint: together they are what the history takes on disk.
    const QFileInfo log(path + QStringLiteral("-wal"));
    return database.size() + (log.exists() ? log.size() : 0);
}

SqliteDatabase::~SqliteDatabase()
{
    m_prepared.clear(); // finalized before the connection closes
    sqlite3_close_v2(m_database);
}

bool SqliteDatabase::prepareSchema(QString *error)
{
    // Read before writing anything: a file that is not a database, or another
    // program's, is refused here and stays untouched.
    return execute("PRAGMA schema_version;", error)
        && holdsOurSchemaOrNone(error)
        // WAL with a full sync: a copy reported saved survives a crash at any moment.
        && execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;", error)
        // Rows are read once at start and large values in one piece: a small
        // page cache serves that as well as the default 2 MB.
        && execute("PRAGMA cache_size = -512;", error)
        // What is deleted is overwritten, not left in free pages, and
        // SQLite's own temporary data stays in memory: a copy the user
        // removed, or one kept before the file was sealed, is not found on
        // disk later.
        && execute("PRAGMA secure_delete = ON; PRAGMA temp_store = MEMORY;", error) && execute(schema, error)
        && addLaterColumns(error);
}

bool SqliteDatabase::addLaterColumns(QString *error)
{
    // Columns added after the first version, to a file that has none of
    // them yet: its rows stay as they were, the new fields unknown (NULL).
    struct Column {
        const char *table;
        const char *name;
        const char *addition;
    };
    const Column later[] = {
        {"HistoryItem", "recognitionTries", "ALTER TABLE HistoryItem ADD COLUMN recognitionTries INTEGER NULL;"},
        // The content of the same item whose value holds these bytes, in
        // place of a value of its own (equal bytes are stored once).
        {"HistoryItemContent", "valueOf", "ALTER TABLE HistoryItemContent ADD COLUMN valueOf INTEGER NULL;"},
    };
    for (const auto &[table, column, addition] : later) {
        SqliteStatement info(m_database, "SELECT count(*) FROM pragma_table_info(?2) WHERE name = ?1");
        info.bind(1, QString::fromLatin1(column)).bind(2, QString::fromLatin1(table));
        if (!info.next()) {
            *error = info.error();
            return false;
        }
        if (info.integer(0) == 0 && !execute(addition, error))
            return false;
    }
    return true;
}

bool SqliteDatabase::holdsOurSchemaOrNone(QString *error)
{
    const std::pair<const char *, QStringList> ours[] = {
        {"HistoryItem",
            {QStringLiteral("id"), QStringLiteral("application"), QStringLiteral("firstCopiedAt"),
                QStringLiteral("lastCopiedAt"), QStringLiteral("numberOfCopies"), QStringLiteral("pin"),
                QStringLiteral("title")}},
        {"HistoryItemContent",
            {QStringLiteral("id"), QStringLiteral("type"), QStringLiteral("value"), QStringLiteral("item")}},
    };
    SqliteStatement tables(
        m_database, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name");
    QStringList names;
    while (tables.next())
        names << tables.text(0);
    if (!tables.error().isEmpty()) {
        *error = tables.error();
        return false;
    }
    if (names.isEmpty())
        return true;
    for (const auto &[table, columns] : ours) {
        SqliteStatement info(m_database, "SELECT name FROM pragma_table_info(?1)");
        info.bind(1, QString::fromLatin1(table));
        QStringList present;
        while (info.next())
            present << info.text(0);
        for (const auto &column : columns) {
            if (!present.contains(column)) {
                *error = QStringLiteral("it is not a Pastiva history but holds the tables %1")
                             .arg(names.join(QStringLiteral(", ")));
                return false;
            }
        }
    }
    return true;
}

bool SqliteDatabase::execute(const char *sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(m_database, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(message ? message : sqlite3_errmsg(m_database));
    sqlite3_free(message);
    return false;
}

SqliteStatement &SqliteDatabase::prepared(const char *sql)
{
    auto it = std::find_if(m_prepared.begin(), m_prepared.end(), [sql](const auto &kept) { return kept.first == sql; });
    if (it == m_prepared.end())
        it = m_prepared.insert(it, {sql, nullptr});
    // One that could not be prepared (the file busy at that moment) is tried again.
    if (!it->second || !it->second->isValid())
        it->second = std::make_unique<SqliteStatement>(m_database, sql);
    return *it->second;
}

void SqliteDatabase::releaseMemory()
{
    sqlite3_db_release_memory(m_database);
}

qint64 SqliteDatabase::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_database);
}

QString SqliteDatabase::errorMessage() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_database));
}

bool SqliteDatabase::isFull() const
{
    return (sqlite3_extended_errcode(m_database) & 0xFF) == SQLITE_FULL;
}

void SqliteDatabase::truncateLog()
{
    QString error;
    if (!execute("PRAGMA wal_checkpoint(TRUNCATE);", &error))
        qCWarning(pastivaLog).noquote() << "Cannot shorten the history's write-ahead log:" << error;
}

std::optional<QString> SqliteDatabase::sealingKeyId()
{
    SqliteStatement statement(m_database, "SELECT keyId FROM Sealing LIMIT 1");
    return statement.next() ? std::optional(statement.text(0)) : std::nullopt;
}

std::shared_ptr<SqliteDatabase> SqliteDatabase::another() const
{
    QString error;
    auto database = open(m_path, &error);
    if (database)
        database->setSealer(m_sealer);
    return database;
}

std::optional<QByteArray> SqliteDatabase::contentValue(qint64 contentId)
{
    auto stored = storedValue(contentId);
    if (!m_sealer || !stored)
        return stored;
    // A sealed file holds no plain value: one that does not open is lost,
    // never shown as it is.
    auto plain = m_sealer->open(*stored);
    if (!plain)
        qCWarning(pastivaLog) << "A sealed content does not open with the history's key; id" << contentId;
    return plain;
}

std::optional<QByteArray> SqliteDatabase::storedValue(qint64 contentId)
{
    // Read straight into the one buffer: a statement would hold the whole
    // value once more while it is copied out.
    sqlite3_blob *blob = nullptr;
    if (sqlite3_blob_open(m_database, "main", "HistoryItemContent", "value", contentId, 0, &blob) == SQLITE_OK) {
        QByteArray bytes(sqlite3_blob_bytes(blob), Qt::Uninitialized);
        const bool read = sqlite3_blob_read(blob, bytes.data(), static_cast<int>(bytes.size()), 0) == SQLITE_OK;
        sqlite3_blob_close(blob);
        if (read)
            return bytes;
    } else {
        sqlite3_blob_close(blob);
    }
    // A value without bytes (NULL), or a row that is gone.
    SqliteStatement statement(m_database, "SELECT value FROM HistoryItemContent WHERE id = ?1");
    statement.bind(1, contentId);
    return statement.next() ? statement.blob(0) : std::nullopt;
}

std::optional<QByteArray> SqliteDatabase::contentPiece(qint64 contentId, qsizetype offset, qsizetype length)
{
    // A sealed value opens only whole.
    if (m_sealer) {
        const auto value = contentValue(contentId);
        return value ? std::optional(value->mid(std::clamp<qsizetype>(offset, 0, value->size()), length))
                     : std::nullopt;
    }
    sqlite3_blob *blob = nullptr;
    if (sqlite3_blob_open(m_database, "main", "HistoryItemContent", "value", contentId, 0, &blob) != SQLITE_OK) {
        sqlite3_blob_close(blob);
        return std::nullopt;
    }
    const qsizetype size = sqlite3_blob_bytes(blob);
    const qsizetype start = std::clamp<qsizetype>(offset, 0, size);
    QByteArray bytes(std::min(length, size - start), Qt::Uninitialized);
    const bool read
        = sqlite3_blob_read(blob, bytes.data(), static_cast<int>(bytes.size()), static_cast<int>(start)) == SQLITE_OK;
    sqlite3_blob_close(blob);
    return read ? std::optional(bytes) : std::nullopt;
}

std::shared_ptr<ContentLoader> SqliteDatabase::openAnother() const
{
    return another();
}

} // namespace pastiva
