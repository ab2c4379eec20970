#include "app/manager/ClipboardManager.h"
#include "core/clipboard/Clipboard.h"
#include "core/history/History.h"
#include "core/popup/AppState.h"
#include "core/storage/ModelContext.h"
#include "core/storage/Storage.h"
#include "core/time/Scheduler.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakePlatform.h"
#include "support/ScopedVariable.h"
#include "support/TemporaryHome.h"
#include "support/TestData.h"
#include "support/Wait.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// The history on a disk that fills up for real: a small tmpfs mounted by
// tests/support/small-disk.sh, which runs this program.
class DiskFullTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (disk.isEmpty())
            GTEST_SKIP() << "no small disk: user namespaces are not allowed here";
        manager = open();
        ASSERT_TRUE(manager);
        manager->loadHistory();
    }

    std::unique_ptr<ClipboardManager> open()
    {
        QString error;
        auto opened = ClipboardManager::create(
            platform.services(), ClipboardManager::Places::standard(), Scheduler::main(), &error);
        EXPECT_TRUE(opened) << error.toStdString();
        return opened;
    }

    void copy(const QByteArray &text)
    {
        platform.pasteboard.simulateCopy({test::item({{PasteboardType::string(), text}})});
        manager->clipboard().checkForChangesInPasteboard();
        // A large copy is written beside the main thread.
        EXPECT_TRUE(test::waitFor([&] { return !manager->storage().mainContext().hasChanges(); }));
    }

    QStringList titles()
    {
        QStringList titles;
        for (const auto &decorator : manager->history().all())
            titles << decorator->title();
        return titles;
    }

    const QString disk = qEnvironmentVariable("PASTIVA_SMALL_DISK");
    test::TemporaryHome home;
    test::ScopedVariable dataHome{"XDG_DATA_HOME", disk.toLocal8Bit()};
    FakePlatform platform;
    std::unique_ptr<ClipboardManager> manager;
};

} // namespace

// A copy larger than the free space fails; what it wrote must not keep the
// disk full, nor may it be tried again with every later save. The user hears
// of it once while the disk stays full.
TEST_F(DiskFullTest, ACopyThatDoesNotFitGivesTheSpaceBackAndLaterCopiesAreSaved)
{
    const auto warnings = [&] {
        const auto &delivered = platform.notifications.delivered();
        return std::count_if(delivered.begin(), delivered.end(),
            [](const Notification &shown) { return shown.body.contains(u"The disk is full"_s); });
    };
    copy("before");
    const auto free = QStorageInfo(disk).bytesAvailable();
    copy(QByteArray(6 * 1024 * 1024, 'x'));
    copy(QByteArray(5 * 1024 * 1024, 'y'));
    EXPECT_EQ(titles(), QStringList{u"before"_s}) << "what was not saved is not listed";
    EXPECT_GE(QStorageInfo(disk).bytesAvailable(), free - 64 * 1024) << "the space is given back";
    // Notifications are answered from the event loop.
    EXPECT_TRUE(test::waitFor([&] { return warnings() == 1; }));
    EXPECT_FALSE(test::waitFor([&] { return warnings() > 1; }, 200)) << "once while the disk stays full";

    copy("after");
    copy(QByteArray(5 * 1024 * 1024, 'z'));
    copy("last");
    EXPECT_EQ(titles(), (QStringList{u"last"_s, u"after"_s, u"before"_s}));
    EXPECT_TRUE(test::waitFor([&] { return warnings() == 2; })) << "told again after a save that worked";
    EXPECT_FALSE(test::waitFor([&] { return warnings() > 2; }, 200));

    manager.reset();
    manager = open();
    ASSERT_TRUE(manager);
    manager->loadHistory();
    EXPECT_EQ(titles(), (QStringList{u"last"_s, u"after"_s, u"before"_s})) << "as saved";
}

// A large copy merges with the same copy made earlier: the earlier record
// goes with the save of the merged one. When that save does not fit, the
// earlier record stays, in the lists and in the file.
TEST_F(DiskFullTest, AMergedCopyThatDoesNotFitKeepsTheRecordItMergedWith)
{
    const QByteArray large(2560 * 1024, 'x');
    copy("before");
    copy(large);
    const auto saved = titles();
    ASSERT_EQ(saved.size(), 2);
    const auto copies = manager->history().all().first()->item()->numberOfCopies();

    copy("between");
    copy(large);
    EXPECT_EQ(titles(), (QStringList{u"between"_s} + saved)) << "the earlier copy is listed as it was";

    manager.reset();
    manager = open();
    ASSERT_TRUE(manager);
    manager->loadHistory();
    EXPECT_EQ(titles(), (QStringList{u"between"_s} + saved)) << "and kept in the file";
    EXPECT_EQ(manager->history().all()[1]->item()->numberOfCopies(), copies);
}
