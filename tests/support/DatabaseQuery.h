#pragma once

#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace pastiva::test {

// The first column of the first row `sql` answers in the database at `path`,
// read as an outside tool would: a connection of its own, read-only. -1 when
// there is no such row.
inline qint64 queryNumber(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(db, 5000); // the program's connections may be closing
    qint64 value = -1;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

} // namespace pastiva::test
