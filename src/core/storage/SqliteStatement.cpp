/*
 * Runs one SQL statement through SQLite's C interface: the constructor prepares it, bind() gives
 * it values, and next() steps through rows while run() carries out a write. Text and blobs are
 * bound by pointer, so m_held owns their bytes until reset() or destruction. Parameters count from
 * 1, columns from 0.
 */
#include "core/storage/SqliteStatement.h"

#include <sqlite3.h>

namespace pastiva {

namespace {
QString messageOf(sqlite3 *database)
{
    return QString::fromUtf8(sqlite3_errmsg(database));
}
} // namespace

SqliteStatement::SqliteStatement(sqlite3 *database, const char *sql)
    : m_database(database)
{
    if (sqlite3_prepare_v2(database, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        m_error = messageOf(database);
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    // Finalizing null does nothing, so a failed preparation needs no case of its own. m_held is
    // destroyed after this body, so bound bytes outlast the statement.
    sqlite3_finalize(m_statement);
}

SqliteStatement &SqliteStatement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, double value)
{
    sqlite3_bind_double(m_statement, index, value);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, const QString &value)
{
    // The length is in bytes, not characters: "für" is bound as 4. When m_held grows, its arrays
    // move but their heap bytes stay put, so pointers bound earlier still hold.
    const auto &utf8 = m_held.emplace_back(value.toUtf8());
    sqlite3_bind_text(m_statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, const std::optional<QString> &value)
{
    if (value)
        return bind(index, *value);
    sqlite3_bind_null(m_statement, index);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, const std::optional<qint64> &value)
{
    if (value)
        return bind(index, *value);
    sqlite3_bind_null(m_statement, index);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, const std::optional<QByteArray> &value)
{
    if (!value) {
        sqlite3_bind_null(m_statement, index);
        return *this;
    }
    // A shared copy of the bytes keeps them alive while SQLite reads them in place.
    const auto &held = m_held.emplace_back(*value);
    sqlite3_bind_blob64(m_statement, index, held.constData(), static_cast<sqlite3_uint64>(held.size()), SQLITE_STATIC);
    return *this;
}

bool SqliteStatement::next()
{
    if (!m_statement)
        return false;
    // Nothing is reset after the last row: stepping again would run the query anew, and a kept
    // statement needs reset() before new values are bound.
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        m_error = messageOf(m_database);
    return false;
}

bool SqliteStatement::run()
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    // A row counts as success too; the reset below discards it unread.
    if (result != SQLITE_DONE && result != SQLITE_ROW) {
        m_error = messageOf(m_database);
        reset(); // a kept statement must not hold a failed copy's bytes
        return false;
    }
    reset();
    return true;
}

void SqliteStatement::reset()
{
    // Order matters: the run ends and the bindings are cleared while m_held still owns the bytes
    // they point to.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    m_held.clear();
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QString SqliteStatement::text(int column) const
{
    // Fetched before the byte count, which is then that of the UTF-8 form. NULL gives a null
    // pointer and 0 bytes, hence a null QString.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

std::optional<QString> SqliteStatement::optionalText(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

std::optional<qint64> SqliteStatement::optionalInteger(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return integer(column);
}

std::optional<QByteArray> SqliteStatement::blob(int column) const
{
    // Only NULL gives none: a blob of zero bytes comes back as an empty array.
    if (isNull(column))
        return std::nullopt;
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    return QByteArray(data, sqlite3_column_bytes(m_statement, column));
}

QByteArrayView SqliteStatement::blobView(int column) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    return QByteArrayView(data, sqlite3_column_bytes(m_statement, column));
}

bool SqliteStatement::isNull(int column) const
{
    // Ask before reading the value: SQLite leaves the type undefined once a read has converted it.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

} // namespace pastiva
