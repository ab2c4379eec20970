#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace pastiva {

class SqliteDatabase;

// Everything one save writes, taken out of the records (the bytes shared, not
// copied), so that it can be written on any thread over any connection to the
// history's file.
struct SaveBatch {
    struct Content {
        QString type;
        std::optional<QByteArray> value;
    };
    struct Row {
        qint64 id = 0; // zero: a new row
        std::optional<QString> application;
        double firstCopiedAt = 0;
        double lastCopiedAt = 0;
        qint64 numberOfCopies = 1;
        std::optional<QString> pin;
        QString title;
        std::optional<qint64> recognitionTries;
        bool writesContents = false; // all of them, in place of the stored ones
        std::vector<Content> contents;
    };

    // What the file holds after write(): the ids of the rows (new ones in the
    // order of `rows`) and of each row's written contents.
    struct Written {
        QString error; // empty once committed; otherwise nothing was written
        bool full = false; // it failed for want of disk space
        std::vector<qint64> rowIds;
        std::vector<std::vector<qint64>> contentIds;
    };

    std::vector<qint64> deletedIds;
    std::vector<Row> rows; // in store order: new rows get their ids in it

    bool isEmpty() const { return deletedIds.empty() && rows.empty(); }
    // The bytes of the contents it writes.
    qsizetype byteCount() const;
    // One transaction: all of it, or on failure nothing. What did not fit on
    // the disk leaves no pages behind in the write-ahead log.
    Written write(SqliteDatabase &database) const;

private:
    Written writeAll(SqliteDatabase &database) const;
};

} // namespace pastiva
