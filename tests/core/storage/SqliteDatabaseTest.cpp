/*
 * Checks the size reported for a database on disk: the main file plus its write-ahead log while
 * there is one, and nothing as long as no database has been written. The expected sizes are
 * measured separately with QFileInfo, before and after the storage closes.
 */
#include "core/storage/SqliteDatabase.h"

#include "core/storage/Storage.h"
#include "platform/PasteboardType.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

class SqliteDatabaseTest : public testing::Test {
protected:
    QString path() const { return Storage::urlIn(m_home.dataHome()); }

    test::TemporaryHome m_home;
};

TEST_F(SqliteDatabaseTest, SizeOnDiskCountsTheWriteAheadLogUntilItIsCheckpointed)
{
    // SQLite names the log after the main file, with this suffix.
    const auto log = path() + u"-wal"_s;
    {
        QString error;
        auto storage = Storage::open(path(), nullptr, &error);
        ASSERT_TRUE(storage) << error.toStdString();
        // The 64 KiB value shows where the copy lies: the log is larger than that after the save,
        // and the main file is once the storage has closed.
        storage->mainContext().insert(
            HistoryItem::create({HistoryItemContent(PasteboardType::string(), QByteArray(64 * 1024, 'x'))}));
        ASSERT_TRUE(storage->mainContext().save());
        // The copy is in the log, not yet in the file.
        ASSERT_GT(QFileInfo(log).size(), 64 * 1024);
        EXPECT_EQ(SqliteDatabase::sizeOnDisk(path()), QFileInfo(path()).size() + QFileInfo(log).size());
    }
    // Closing moves the log into the file and removes it.
    ASSERT_FALSE(QFileInfo::exists(log));
    EXPECT_EQ(SqliteDatabase::sizeOnDisk(path()), QFileInfo(path()).size());
    EXPECT_GT(QFileInfo(path()).size(), 64 * 1024);
}

TEST_F(SqliteDatabaseTest, SizeOnDiskIsNoneBeforeADatabaseIsWritten)
{
    EXPECT_EQ(SqliteDatabase::sizeOnDisk(path()), std::nullopt) << "no file";
    // No storage has been opened in this test, so the folder may be missing, and QFile does not
    // create folders.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    // Neither file can be a database, since SQLite's header alone takes 100 bytes. Existing is
    // therefore not enough to be given a size.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("x")}) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_EQ(SqliteDatabase::sizeOnDisk(path()), std::nullopt) << bytes.size() << " bytes";
    }
}

} // namespace
