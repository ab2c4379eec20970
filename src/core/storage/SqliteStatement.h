#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pastiva {

// One prepared statement. Parameters are always bound, never spliced into
// the SQL text.
class SqliteStatement final {
public:
    SqliteStatement(sqlite3 *database, const char *sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return m_statement != nullptr; }

    SqliteStatement &bind(int index, qint64 value);
    SqliteStatement &bind(int index, double value);
    SqliteStatement &bind(int index, const QString &value);
    SqliteStatement &bind(int index, const std::optional<QString> &value);
    SqliteStatement &bind(int index, const std::optional<qint64> &value);
    // The bytes are held, not copied, until the statement runs or is reset:
    // a large copy is not duplicated on its way into the file.
    SqliteStatement &bind(int index, const std::optional<QByteArray> &value);

    // Steps once: true while a row is there. Errors end the iteration and are
    // kept in error().
    bool next();
    // Runs a statement that returns no rows; answers whether it succeeded.
    bool run();
    void reset();

    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    std::optional<QString> optionalText(int column) const;
    std::optional<qint64> optionalInteger(int column) const;
    std::optional<QByteArray> blob(int column) const;
    // The column's bytes where SQLite holds them: valid until the next step.
    QByteArrayView blobView(int column) const;
    bool isNull(int column) const;

    QString error() const { return m_error; }

private:
    sqlite3 *m_database;
    sqlite3_stmt *m_statement = nullptr;
    QString m_error;
    std::vector<QByteArray> m_held; // what bound parameters point into
};

} // namespace pastiva
