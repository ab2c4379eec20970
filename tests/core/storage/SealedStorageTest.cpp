/*
 * Tests switching a history between plain and sealed, with real files in a temporary home and a
 * fake key store shared by the storages a test opens. Copies are saved through one storage and
 * read back through another, and the files' bytes are searched for the copies' plain text. Other
 * tests take the key away before opening, or kill a helper process at a named step of the switch,
 * and then check that the history is still whole.
 */
#include "core/storage/Sealer.h"
#include "core/storage/SqliteDatabase.h"
#include "core/storage/Storage.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakeKeyStore.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// Bytes no file of a sealed history may hold: a copy's text (short enough
// to stay in memory, and long enough to be read back from the file), its
// title, the application it came from, and a large copy written beside the
// main thread.
const QByteArray shortCopy = "hunter2-short";
const QByteArray longCopy = "correct horse battery staple, the long copy " + QByteArray(200, 'x');
const QString title = u"title of the copy: swordfish"_s;
const QString application = u"org.example.PasswordKeeper"_s;
// The 15-byte mark fills the large copy from end to end, so any fragment of 29 bytes or more
// contains it whole, wherever the fragment starts.
const QByteArray largeMark = "LARGE-COPY-MARK";
const QByteArray largeCopy = largeMark.repeated(100'000); // 1.5 MB
const QByteArray removedCopy = "REMOVED-COPY-MARK " + QByteArray(5000, 'r');

struct Copy {
    QByteArray text;
    QString title;
};

// The key store is a member, so it outlives the storages that the tests open with a pointer to it.
class SealedStorageTest : public testing::Test {
protected:
    QString url() const { return Storage::urlIn(m_home.dataHome()); }

    // Opens the history with the fixture's keys. Without an error pointer, a failed open fails the
    // test and null is still returned. A caller that passes one takes the message and judges the
    // result itself.
    std::unique_ptr<Storage> open(QString *error = nullptr)
    {
        QString problem;
        auto storage = Storage::open(Storage::File(url()), nullptr, &m_keys, &problem);
        if (error)
            *error = problem;
        else
            EXPECT_TRUE(storage) << problem.toStdString();
        return storage;
    }

    static void addCopies(Storage &storage)
    {
        auto &context = storage.mainContext();
        for (const auto &text : {shortCopy, longCopy, largeCopy}) {
            auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), text)});
            // Titles of the other two copies are the start of their own text, so a title left
            // readable in a file is found by the same search as the text.
            item->setTitle(text == longCopy ? title : QString::fromLatin1(text.left(20)));
            item->setApplication(application);
            context.insert(item);
        }
        // Waits for the large copy's background write as well, so whatever follows finds all three
        // stored. A failed ASSERT leaves this function only; the calling test goes on.
        ASSERT_TRUE(context.saveAndWait());
    }

    // Relies on fetch giving the items in the order in which addCopies inserted them. The count of
    // three also shows that a removed copy has not come back.
    static void expectCopies(Storage &storage)
    {
        const auto items = storage.mainContext().fetch();
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[0]->contentData({PasteboardType::string()}), shortCopy);
        EXPECT_EQ(items[1]->contentData({PasteboardType::string()}), longCopy);
        EXPECT_EQ(items[1]->title(), title);
        EXPECT_EQ(items[1]->application(), application);
        EXPECT_EQ(items[2]->contentData({PasteboardType::string()}), largeCopy);
    }

    // Every file beside the history (the log, the shared memory, anything
    // temporary) that holds any of the copies' bytes.
    QStringList filesHoldingCopies() const
    {
        QStringList holding;
        const QDir folder = QFileInfo(url()).dir();
        for (const auto &name : folder.entryList(QDir::Files | QDir::Hidden)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const auto bytes = file.readAll();
            // Long values are searched by their first bytes, because SQLite may spread a value
            // over several pages and the whole would then not lie in one piece. The first 17 bytes
            // of removedCopy are exactly its mark.
            for (const auto &needle :
                {shortCopy, longCopy.left(40), title.toUtf8(), application.toUtf8(), largeMark, removedCopy.left(17)})
                if (bytes.contains(needle))
                    holding << name + u": "_s + QString::fromLatin1(needle.left(20));
        }
        return holding;
    }

    test::TemporaryHome m_home;
    FakeKeyStore m_keys;
};

TEST_F(SealedStorageTest, NoCopyIsInTheFilesOnceSealedAndAllReadsBack)
{
    // The two orders put different work on the store: in one, rows already in the file have to be
    // rewritten; in the other, copies are saved into a history that is already sealed.
    for (const bool copiesBeforeSealing : {false, true}) {
        SCOPED_TRACE(copiesBeforeSealing ? "a plain history sealed" : "sealed, then copies");
        // Each round starts from a new, plain history. The storage of the round before was closed
        // when its loop body ended.
        QFile::remove(url());
        {
            auto storage = open();
            if (copiesBeforeSealing) {
                addCopies(*storage);
                // Removed before sealing: its pages must not keep it either.
                auto removed = HistoryItem::create({HistoryItemContent(PasteboardType::string(), removedCopy)});
                storage->mainContext().insert(removed);
                ASSERT_TRUE(storage->mainContext().saveAndWait());
                // No save follows, so setSealed is called while this removal is still pending.
                storage->mainContext().remove(removed);
            }
            QString error;
            ASSERT_TRUE(storage->setSealed(true, m_keys, &error)) << error.toStdString();
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            if (!copiesBeforeSealing)
                addCopies(*storage);
            expectCopies(*storage);
            // Searched once while the storage is open, when the log and shared memory can still
            // lie beside the file, and again after it has closed.
            EXPECT_EQ(filesHoldingCopies(), QStringList());
        }
        EXPECT_EQ(filesHoldingCopies(), QStringList());
        auto storage = open();
        ASSERT_TRUE(storage);
        EXPECT_TRUE(storage->isSealed());
        expectCopies(*storage);
    }

    // And back: plain again, readable without any key.
    {
        auto storage = open();
        QString error;
        ASSERT_TRUE(storage->setSealed(false, m_keys, &error)) << error.toStdString();
    }
    // Emptying the key store shows that unsealing left nothing in the history that still depends
    // on the key.
    m_keys.keys.clear();
    auto storage = open();
    ASSERT_TRUE(storage);
    EXPECT_FALSE(storage->isSealed());
    expectCopies(*storage);
}

TEST_F(SealedStorageTest, WithoutItsKeyASealedHistoryIsRefusedAndKept)
{
    {
        auto storage = open();
        QString error;
        ASSERT_TRUE(storage->setSealed(true, m_keys, &error)) << error.toStdString();
        addCopies(*storage);
    }
    // The key is kept aside because each change below spoils the fake store. After every attempt a
    // new store, neither locked nor absent, gets the key back, so the three cases do not add up.
    const auto key = m_keys.keys;
    const std::pair<const char *, std::function<void()>> keyrings[] = {
        {"locked", [this] { m_keys.locked = true; }},
        {"absent", [this] { m_keys.present = false; }},
        {"without the key", [this] { m_keys.keys.clear(); }},
    };
    for (const auto &[name, change] : keyrings) {
        SCOPED_TRACE(name);
        change();
        QString error;
        EXPECT_FALSE(open(&error));
        // The message has to name the keyring, so that a missing key is not mistaken for a damaged
        // file.
        EXPECT_TRUE(error.contains(u"keyring"_s)) << error.toStdString();
        m_keys = FakeKeyStore();
        m_keys.keys = key;
    }
    // The same file opens again with its key after three refusals, so a refused open changes
    // nothing in it.
    auto storage = open();
    ASSERT_TRUE(storage);
    expectCopies(*storage);
}

TEST_F(SealedStorageTest, SealingFailsWholeWhenTheKeyringTakesNoKey)
{
    auto storage = open();
    addCopies(*storage);
    m_keys.locked = true;
    QString error;
    // A history sealed with a key that was never stored could not be opened again. So when the
    // keyring refuses the key, the switch has to fail with the history still plain and readable.
    EXPECT_FALSE(storage->setSealed(true, m_keys, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(storage->isSealed());
    expectCopies(*storage);
}

TEST_F(SealedStorageTest, ACrashAtAnyStepLeavesOneWholeHistory)
{
    // Made here and handed to the helper in hex, so that both processes work with the same key.
    const QByteArray key = Sealer::newKey();
    m_keys.keys.insert(u"test"_s, key);
    // Runs the switch in a process of its own, which can die without taking the test along.
    // Returns true if the helper crashed; the step "none" lets it run to its end and so gives
    // false.
    const auto run = [&](const char *direction, const char *step) {
        QProcess helper;
        helper.start(QStringLiteral(PASTIVA_TEST_HELPERS "/sealing_switch"),
            {url(), QString::fromLatin1(key.toHex()), QString::fromLatin1(direction), QString::fromLatin1(step)});
        EXPECT_TRUE(helper.waitForFinished(60000));
        return helper.exitStatus() == QProcess::CrashExit;
    };
    struct Case {
        const char *direction;
        const char *step;
        bool sealedAfter;
    };
    // The commit is the turning point. Killed after "rewritten", the history is still in its old
    // state; killed after "committed" or any later step, it is in the new one, in both directions.
    const Case cases[] = {
        {"seal", "rewritten", false},
        {"seal", "committed", true},
        {"seal", "checkpointed", true},
        {"seal", "vacuumed", true},
        {"open", "rewritten", true},
        {"open", "committed", false},
        {"open", "checkpointed", false},
        {"open", "vacuumed", false},
    };
    for (const auto &[direction, step, sealedAfter] : cases) {
        SCOPED_TRACE(std::string(direction) + " killed after " + step);
        QFile::remove(url());
        // The storage returned by open is a temporary that closes at the end of this statement,
        // before the helper opens the same file.
        addCopies(*open());
        if (QByteArray(direction) == "open") {
            // Unsealing needs a sealed history to start from, so the helper first seals it without
            // being killed.
            ASSERT_FALSE(run("seal", "none"));
        }
        ASSERT_TRUE(run(direction, step));

        // The ordinary open is all that follows the crash; no separate repair step is called
        // before the copies are read.
        auto storage = open();
        ASSERT_TRUE(storage);
        EXPECT_EQ(storage->isSealed(), sealedAfter);
        expectCopies(*storage);
    }
}

} // namespace
