/*
 * Tests the history store on real SQLite files: round trips, deletes, large values, recognition of
 * text in images, background writes and files of other origin. Many tests save through one
 * Storage, let it close at the end of a scope and open another, so that the checks see the file
 * and not the memory of the first. Changes are made in mainContext and reach the file through
 * save, saveAndWait or the store's own saving from the event loop. Small recognisers and a lock
 * holder, defined beside the tests, control the timing.
 */
#include "core/storage/Storage.h"

#include "core/storage/SqliteDatabase.h"
#include "core/storage/TextRecognitionQueue.h"
#include "platform/PasteboardType.h"
#include "platform/TextRecognizer.h"
#include "support/DatabaseQuery.h"
#include "support/TemporaryHome.h"
#include "support/TestData.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QWaitCondition>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// Gives one prepared answer for every image. The answer is read off the main thread, so a test
// fills in m_result before it inserts an image.
class ScriptedRecognizer final : public TextRecognizer {
public:
    TextRecognition recognize(const QImage &) const override { return m_result; }
    TextRecognition m_result;
};

class StorageTest : public testing::Test {
protected:
    QString url() const { return Storage::urlIn(m_home.dataHome()); }
    QString folder() const { return QFileInfo(url()).path(); }

    std::unique_ptr<Storage> open()
    {
        QString error;
        // The storage is given a pointer to the fixture's recogniser, which outlives the storages
        // local to a test.
        auto storage = Storage::open(url(), &m_recognizer, &error);
        EXPECT_TRUE(storage) << error.toStdString();
        return storage;
    }

    // What an outside tool reading the file sees.
    qint64 countRows(const char *table) const
    {
        // The table name is joined into the text because SQL cannot bind a name as a parameter.
        // The file is read apart from the store's context, so changes not yet saved do not count.
        return test::queryNumber(url(), (QByteArray("SELECT count(*) FROM ") + table).constData());
    }

    static HistoryItemPtr textItem(const QByteArray &text)
    {
        return HistoryItem::create({HistoryItemContent(PasteboardType::string(), text)});
    }

    // The start-up path, as the program runs it, in another process.
    QProcess *start(const QStringList &arguments = {})
    {
        auto *process = new QProcess;
        process->start(QStringLiteral(PASTIVA_TEST_HELPERS "/storage_writer"), arguments);
        // The fixture owns the process; the returned pointer is borrowed and valid until the test
        // ends. Starting does not wait, so callers wait for output or for the end themselves.
        m_processes.emplace_back(process);
        return process;
    }

    test::TemporaryHome m_home;
    ScriptedRecognizer m_recognizer;
    // Declared last and so destroyed first: a helper that is still running is killed by QProcess's
    // destructor before m_home goes.
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

mode_t modeOf(const QString &path)
{
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    // Drops the file type bits and keeps the permissions, so the result compares directly with
    // values such as 0600.
    return info.st_mode & 0777;
}

TEST_F(StorageTest, CreatesAPrivateDatabaseAndReadsItBack)
{
    // The program's standard path leads into the temporary home, so a helper started without a
    // path works on the same file as the test.
    EXPECT_EQ(Storage::standardUrl(), url());
    {
        auto storage = open();
        auto &context = storage->mainContext();
        auto copy = textItem("hello");
        copy->setApplication(u"org.gnome.TextEditor"_s);
        copy->setTitle(u"hello"_s);
        copy->setPin(u"b"_s);
        copy->setNumberOfCopies(3);
        context.insert(copy);
        // A content without a value is not the same as one with empty bytes, and the difference
        // has to survive the round trip.
        auto empty = HistoryItem::create({HistoryItemContent(u"x-custom"_s, std::nullopt)});
        context.insert(empty);
        EXPECT_EQ(context.fetch().size(), 2); // seen before any save
        ASSERT_TRUE(context.save());
    }
    // The owner alone may read the history or enter its folder.
    EXPECT_EQ(modeOf(url()), 0600u);
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(countRows("HistoryItem"), 2);

    auto storage = open();
    const auto items = storage->mainContext().fetch();
    ASSERT_EQ(items.size(), 2);
    const auto &copy = items[0];
    EXPECT_EQ(copy->application(), u"org.gnome.TextEditor"_s);
    EXPECT_EQ(copy->title(), u"hello"_s);
    EXPECT_EQ(copy->pin(), u"b"_s);
    EXPECT_EQ(copy->numberOfCopies(), 3);
    EXPECT_EQ(copy->contentData({PasteboardType::string()}), QByteArray("hello"));
    EXPECT_FALSE(items[1]->contents().front().hasValue());
    EXPECT_EQ(storage->mainContext().fetch([](const HistoryItem &item) { return item.pin().has_value(); }).size(), 1);
}

TEST_F(StorageTest, DeletesCascadeAndUnsavedChangesAreSavedByThemselves)
{
    {
        auto storage = open();
        auto &context = storage->mainContext();
        for (const char *text : {"a", "b", "c"})
            context.insert(textItem(text));
        ASSERT_TRUE(context.save());

        const auto items = context.fetch();
        context.remove(items[0]);
        items[1]->setPin(u"k"_s); // nobody saves these explicitly
        items[2]->setTitle(u"edited"_s);
        // Both counts already reflect the removal, although the file still holds all three rows.
        EXPECT_EQ(context.count(), 2);
        EXPECT_EQ(context.contentCount(), 2);
        QCoreApplication::processEvents(); // the store saves on its own
        EXPECT_FALSE(context.hasChanges());
    }
    // The removed item's content row is gone without having been deleted by name, since it goes
    // with its item.
    EXPECT_EQ(countRows("HistoryItem"), 2);
    EXPECT_EQ(countRows("HistoryItemContent"), 2);
    auto storage = open();
    const auto items = storage->mainContext().fetch();
    // With the first item gone the others move up: this is "b", which was items[1] when it got its
    // pin.
    EXPECT_EQ(items[0]->pin(), u"k"_s);
    EXPECT_EQ(items[1]->title(), u"edited"_s);

    storage->mainContext().removeAll();
    ASSERT_TRUE(storage->mainContext().save());
    EXPECT_EQ(countRows("HistoryItemContent"), 0);
}

TEST_F(StorageTest, KeepsLargeBytesInTheFileUntilUsed)
{
    // Derived from the context's own limit, so the value stays above it should the limit change.
    const QByteArray large(ModelContext::hashedValueLimit * 4, 'x');
    {
        auto storage = open();
        storage->mainContext().insert(HistoryItem::create(
            {HistoryItemContent(PasteboardType::png(), large), HistoryItemContent(PasteboardType::string(), "s")}));
        ASSERT_TRUE(storage->mainContext().save());
    }
    auto storage = open();
    auto copy = storage->mainContext().fetch().front();
    // This reference points into the copy's contents, so it has to be used before setContents
    // replaces them further down.
    const auto &image = copy->contents().front();
    EXPECT_EQ(image.byteCount(), large.size());
    EXPECT_EQ(image.value(), large);
    // The other item was never saved, so bytes from the file are compared with bytes held in
    // memory.
    EXPECT_TRUE(copy->supersedes(*HistoryItem::create({HistoryItemContent(PasteboardType::png(), large)})));

    // Rewriting the contents keeps bytes that were still in the file.
    auto contents = copy->contents();
    contents.emplace_back(u"x-extra"_s, QByteArray("e"));
    copy->setContents(contents);
    ASSERT_TRUE(storage->mainContext().save());
    // The first storage is still open, but the second has its own context and so shows what the
    // save put into the file.
    auto reopened = open();
    EXPECT_EQ(reopened->mainContext().fetch().front()->contentData({PasteboardType::png()}), large);
}

TEST_F(StorageTest, RecognisedTextBecomesTheImageTitle)
{
    m_recognizer.m_result.lines = QStringList{u"Hello"_s, u"Pastiva"_s};
    auto storage = open();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const auto png = test::pngBytes(picture);
    auto copy = HistoryItem::create({HistoryItemContent(PasteboardType::png(), png)});
    storage->mainContext().insert(copy);
    EXPECT_EQ(copy->generateTitle(false), QString()); // filled in later, off the main thread
    // The title is not there until the recogniser's answer has been taken over, so the check has
    // to wait. The recognised lines are joined with a line break.
    storage->textRecognition().waitForDone();
    EXPECT_EQ(copy->title(), u"Hello\nPastiva"_s);
    // A title that arrives late is a change like any other, and one turn of the event loop saves
    // it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(storage->mainContext().hasChanges()); // and stored
}

// Gives its answers in turn, the last one again and again.
class TurnsRecognizer final : public TextRecognizer {
public:
    explicit TurnsRecognizer(QList<TextRecognition> answers)
        : m_answers(std::move(answers))
    {
    }
    TextRecognition recognize(const QImage &) const override
    {
        const int call = m_calls++;
        // The call number picks the answer and is capped at the last index. With three answers,
        // calls 0 to 2 take them in turn, and call 3 takes index 2 again.
        return m_answers.value(std::min<int>(call, m_answers.size() - 1));
    }
    int calls() const { return m_calls; }

private:
    QList<TextRecognition> m_answers;
    // Atomic because the queue counts calls off the main thread while a test polls calls();
    // mutable because recognize is const.
    mutable std::atomic<int> m_calls = 0;
};

// A plain white picture is enough, as the recogniser used with it answers without looking at the
// pixels.
HistoryItemPtr imageItem()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return HistoryItem::create({HistoryItemContent(PasteboardType::png(), test::pngBytes(picture))});
}

// A reading cut short (the helper gave no answer in time, or ended) is tried
// again later, a few times at most over every run of the program.
TEST_F(StorageTest, AnImageWhoseReadingWasCutShortIsReadAgainAFewTimesAtMost)
{
    // The last field marks a reading as cut short and leads to another try. In the other answer it
    // is false, which ends the tries.
    const TextRecognition cutShort{{}, u"text recognition did not answer in time"_s, true};
    const TextRecognition found{{u"found"_s}, {}, false};
    struct Case {
        const char *name;
        QList<TextRecognition> answers;
        QString title;
        int calls;
    };
    // The second case has a single answer, which the recogniser repeats without end, so it is the
    // queue's own limit that stops the calls at mostTries.
    const Case cases[] = {
        {"read on the third try", {cutShort, cutShort, found}, u"found"_s, 3},
        {"never read", {cutShort}, {}, TextRecognitionQueue::mostTries},
    };
    for (const auto &c : cases) {
        TurnsRecognizer recognizer(c.answers);
        QString error;
        auto storage = Storage::open(url(), &recognizer, &error);
        ASSERT_TRUE(storage) << error.toStdString();
        // A delay of one millisecond lets all tries happen within the wait below.
        storage->textRecognition().setRetryDelay(std::chrono::milliseconds(1));
        auto copy = imageItem();
        storage->mainContext().insert(copy);
        // For an image, generateTitle asks for a reading and returns an empty string in the
        // meantime.
        copy->setTitle(copy->generateTitle(false));
        // The two negations compare only whether the titles are empty or not. The exact text is
        // checked after the quiet period below.
        EXPECT_TRUE(test::waitFor([&] {
            return recognizer.calls() == c.calls && !copy->title().isEmpty() == !c.title.isEmpty();
        })) << c.name;
        // Waits 300 ms for a call that must not come, so running into the time limit is the
        // success.
        EXPECT_FALSE(test::waitFor([&] { return recognizer.calls() > c.calls; }, 300)) << c.name << ": no more";
        EXPECT_EQ(copy->title(), c.title) << c.name;
        // Neither image may be picked up again: the first has its title, and the second has used
        // up its tries.
        storage->recognizeUnread(); // as at the next start
        EXPECT_FALSE(test::waitFor([&] { return recognizer.calls() > c.calls; }, 300)) << c.name << ": read for good";
        // The next case opens the same file and must not find this image there.
        storage->mainContext().removeAll();
    }
}

// GIMP offers the same 40 KB icon as application/ico and text/ico beside its
// PNG: every type is kept, the equal bytes once.
TEST_F(StorageTest, EqualBytesOfOneCopyAreStoredOnce)
{
    QByteArray icon(40 * 1024, Qt::Uninitialized);
    // The array was created uninitialised, so every byte has to be set. A cycle of 251 different
    // values makes a shifted or missing piece compare unequal.
    for (qsizetype i = 0; i < icon.size(); ++i)
        icon[i] = char(i * 7 % 251);
    const QByteArray png = test::pngBytes(QImage(4, 4, QImage::Format_RGB32));
    const QList<std::pair<QString, QByteArray>> offered{{u"public.png"_s, png}, {u"application/ico"_s, icon},
        {u"text/ico"_s, icon}, {u"image/x-icon"_s, icon}, {u"org.example.short"_s, "same"},
        {u"org.example.short2"_s, "same"}};
    {
        auto storage = open();
        HistoryItem::Contents contents;
        for (const auto &[type, bytes] : offered)
            contents.emplace_back(type, bytes);
        storage->mainContext().insert(HistoryItem::create(std::move(contents)));
        ASSERT_TRUE(storage->mainContext().save());
    }
    // The sum holds the PNG once, the 40 KB icon once although three types offer it, and the
    // four-byte "same" twice, which makes the 8. Very short values are thus not shared.
    EXPECT_EQ(
        test::queryNumber(url(), "SELECT sum(length(value)) FROM HistoryItemContent"), png.size() + icon.size() + 8);
    // Sharing bytes does not merge the types: all six keep a row of their own.
    EXPECT_EQ(countRows("HistoryItemContent"), offered.size());
    auto storage = open();
    const auto items = storage->mainContext().fetch();
    ASSERT_EQ(items.size(), 1);
    QList<std::pair<QString, QByteArray>> stored;
    // A type whose shared bytes could not be found again would appear as "absent" and make the
    // lists differ.
    for (const auto &content : items[0]->contents())
        stored.append({content.type(), content.value().value_or("absent")});
    EXPECT_EQ(stored, offered);
    // A copy of the same bytes finds it, and it moves to another record whole.
    const auto again = textItem("x");
    // The contents are taken over while the first record still exists. Its removal and the new
    // record then go into the same save, which must not lose bytes that several types share.
    again->setContents(items[0]->contents());
    storage->mainContext().remove(items[0]);
    storage->mainContext().insert(again);
    ASSERT_TRUE(storage->mainContext().save());
    stored.clear();
    const auto reopened = open();
    const auto moved = reopened->mainContext().fetch();
    ASSERT_EQ(moved.size(), 1);
    for (const auto &content : moved[0]->contents())
        stored.append({content.type(), content.value().value_or("absent")});
    EXPECT_EQ(stored, offered);
}

// A file of an earlier version has no count of tries: it opens with every
// item, and its untitled images are read once at start.
TEST_F(StorageTest, AnEarlierFileOpensWholeAndItsUntitledImagesAreRead)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    {
        // Written with plain SQLite calls, because opening it through Storage would create the
        // present tables and not the earlier ones.
        sqlite3 *database = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(url()).constData(), &database), SQLITE_OK);
        const char *earlier = R"(
CREATE TABLE HistoryItem (id INTEGER PRIMARY KEY, application TEXT NULL, firstCopiedAt REAL NOT NULL,
    lastCopiedAt REAL NOT NULL, numberOfCopies INTEGER NOT NULL, pin TEXT NULL, title TEXT NOT NULL);
CREATE TABLE HistoryItemContent (id INTEGER PRIMARY KEY, type TEXT NOT NULL, value BLOB NULL,
    item INTEGER NULL REFERENCES HistoryItem(id) ON DELETE CASCADE);
INSERT INTO HistoryItem VALUES (1, 'org.gimp.GIMP', 1, 1, 1, NULL, '');
INSERT INTO HistoryItem VALUES (2, NULL, 2, 2, 2, 'b', 'text');
INSERT INTO HistoryItemContent VALUES (1, 'public.utf8-plain-text', CAST('text' AS BLOB), 2);)";
        ASSERT_EQ(sqlite3_exec(database, earlier, nullptr, nullptr, nullptr), SQLITE_OK);
        // Item 1 gets the PNG and has an empty title, so it is the one to be read. Item 2 already
        // has a title and holds text.
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(
            database, "INSERT INTO HistoryItemContent VALUES (2, 'public.png', ?1, 1)", -1, &insert, nullptr);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const auto png = test::pngBytes(picture);
        sqlite3_bind_blob(insert, 1, png.constData(), int(png.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        // The statement has to go first, since sqlite3_close refuses to close a connection that
        // still has one.
        sqlite3_finalize(insert);
        sqlite3_close(database);
    }
    TurnsRecognizer recognizer({{{u"read at last"_s}, {}, false}});
    // Both runs share the file and the recogniser. The second finds the title stored by the first,
    // so the call count stays at 1.
    for (int run = 0; run < 2; ++run) {
        QString error;
        auto storage = Storage::open(url(), &recognizer, &error);
        ASSERT_TRUE(storage) << error.toStdString();
        const auto items = storage->mainContext().fetch();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[1]->contentData({PasteboardType::string()}), QByteArray("text"));
        EXPECT_EQ(items[1]->pin(), u"b"_s);
        storage->recognizeUnread();
        storage->textRecognition().waitForDone();
        EXPECT_EQ(items[0]->title(), u"read at last"_s);
        EXPECT_EQ(recognizer.calls(), 1) << "read once, in the first run";
    }
}

// Notes what it is given, one call at a time or not, and holds the first call
// until released, so that copies pile up behind it.
class GatedRecognizer final : public TextRecognizer {
public:
    TextRecognition recognize(const QImage &image) const override
    {
        QMutexLocker locker(&m_mutex);
        m_sizes << image.size();
        // Counted before the wait, so a second call entering while the first is held would raise
        // the maximum to 2.
        m_mostAtOnce = std::max(m_mostAtOnce, ++m_running);
        // A condition may wake without a reason, hence the loop. Waiting gives up the mutex, which
        // lets hasStarted and release take it in the meantime.
        while (m_held)
            m_released.wait(&m_mutex);
        --m_running;
        // The answer names the width received, so a title tells which image was read and at what
        // scale.
        return {{u"width %1"_s.arg(image.width())}, {}};
    }
    // Opens the gate for good: calls that come later find m_held false and pass straight through.
    void release()
    {
        const QMutexLocker locker(&m_mutex);
        m_held = false;
        m_released.wakeAll();
    }
    // A size is noted on entry, so this turns true while the first call is still held.
    bool hasStarted() const
    {
        const QMutexLocker locker(&m_mutex);
        return !m_sizes.isEmpty();
    }
    void releaseIdle() const override
    {
        const QMutexLocker locker(&m_mutex);
        ++m_idleReleases;
    }
    int idleReleases() const
    {
        const QMutexLocker locker(&m_mutex);
        return m_idleReleases;
    }

    // The members below are mutable because recognize and releaseIdle are const. The test reads
    // the sizes and the maximum without the mutex, but only after waitForDone, when no call is
    // running.
    mutable QMutex m_mutex;
    mutable QWaitCondition m_released;
    mutable QList<QSize> m_sizes;
    mutable int m_running = 0;
    mutable int m_mostAtOnce = 0;
    mutable int m_idleReleases = 0;
    bool m_held = true;
};

// Screenshots copied faster than they are recognised wait as items, not as
// pixels; the newest is read first, and one deleted meanwhile not at all.
// The burst shares one engine, let go once the queue stays empty.
TEST_F(StorageTest, RecognitionTakesTheNewestWaitingImageAndScalesItDown)
{
    // Declared before the storage and so destroyed after it, since the storage has a pointer to
    // it.
    GatedRecognizer recognizer;
    QString error;
    auto storage = Storage::open(url(), &recognizer, &error);
    ASSERT_TRUE(storage) << error.toStdString();
    storage->textRecognition().setIdleDelay(std::chrono::milliseconds(0));
    auto &context = storage->mainContext();
    QList<HistoryItemPtr> copies;
    for (const int width : {10, 20, 30, 40, 5000}) {
        QImage picture(width, width == 5000 ? 2000 : 10, QImage::Format_RGB32);
        picture.fill(Qt::white);
        copies << HistoryItem::create({HistoryItemContent(PasteboardType::png(), test::pngBytes(picture))});
        context.insert(copies.back());
        copies.back()->setTitle(copies.back()->generateTitle(false));
        // The first image has to be inside the recogniser before the others arrive, otherwise the
        // queue could begin with a newer one and the expected order would not hold.
        if (width == 10) {
            ASSERT_TRUE(test::waitFor([&] { return recognizer.hasStarted(); }));
        }
    }
    // The image of width 30 is still waiting behind the held call, so its reading can be dropped.
    context.remove(copies[2]);
    recognizer.release();
    storage->textRecognition().waitForDone();

    // 5000 x 2000 is ten megapixels: read at most four, in its proportions.
    ASSERT_EQ(recognizer.m_sizes.size(), 4);
    // Entry 0 is the image that was held, so entry 1 is the first one chosen from those waiting:
    // the newest, of 5000 x 2000.
    const QSize scaled = recognizer.m_sizes[1];
    EXPECT_LE(qint64(scaled.width()) * scaled.height(), TextRecognitionQueue::maximumPixels);
    // 5000 / 2000 is 2.5; the tolerance leaves room for rounding both sides to whole pixels.
    EXPECT_NEAR(double(scaled.width()) / scaled.height(), 2.5, 0.01);
    // Width 10 was already being read. Then the queue goes backwards through the newest, 40 and
    // 20, without the deleted 30, and the small images keep their size.
    EXPECT_EQ(recognizer.m_sizes, (QList<QSize>{{10, 10}, scaled, {40, 10}, {20, 10}}));
    EXPECT_EQ(recognizer.m_mostAtOnce, 1);
    // Even with a delay of zero the engine is not let go inside waitForDone. That comes
    // afterwards, and once for the whole burst.
    EXPECT_EQ(recognizer.idleReleases(), 0);
    ASSERT_TRUE(test::waitFor([&] { return recognizer.idleReleases() == 1; }));
    EXPECT_EQ(copies[1]->title(), u"width 20"_s);
    EXPECT_EQ(copies[4]->title(), u"width %1"_s.arg(scaled.width()));
}

TEST_F(StorageTest, ASavedCopySurvivesTheProcessBeingKilled)
{
    auto *writer = start({u"25"_s});
    // The helper prints its line after saving, so waiting for it makes sure that the kill comes
    // after the save. Killed, it gets no chance to close the database properly.
    ASSERT_TRUE(writer->waitForReadyRead(30000));
    EXPECT_EQ(writer->readLine(), "saved\n");
    writer->kill();
    writer->waitForFinished();
    EXPECT_EQ(countRows("HistoryItem"), 25);
    EXPECT_EQ(countRows("HistoryItemContent"), 25);
}

// Another program's SQLite file, with a table of its own.
QByteArray foreignDatabase(const QString &path)
{
    // Builds the file with SQLite itself and returns its bytes for the later comparison. The
    // connection is closed before reading, so the bytes are complete. A failure to read gives an
    // empty array, which the caller asserts against.
    sqlite3 *database = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &database);
    sqlite3_exec(database, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES (1, 'x');",
        nullptr, nullptr, nullptr);
    sqlite3_close(database);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(StorageTest, AFileThatIsNotOursStopsTheStartAndIsLeftAlone)
{
    const struct {
        const char *name;
        // Writes the foreign file at the given path and returns the bytes it must still have after
        // the refused start.
        std::function<QByteArray(const QString &)> make;
        QString message;
    } cases[] = {
        {"not a database",
            [](const QString &path) {
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write(QByteArray(8192, 'g'));
                return QByteArray(8192, 'g');
            },
            u"Cannot load database: file is not a database.\n"_s},
        {"another program's database", foreignDatabase,
            u"Cannot load database: it is not a Pastiva history but holds the tables notes.\n"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away what the case before left, so the folder listing at the end shows this case
        // alone.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        const auto before = c.make(url());
        ASSERT_FALSE(before.isEmpty());
        // Run as a separate process because the exit code and the error output are part of what is
        // checked.
        auto *writer = start();
        ASSERT_TRUE(writer->waitForFinished(30000));
        EXPECT_EQ(writer->exitCode(), 1);
        EXPECT_EQ(QString::fromLocal8Bit(writer->readAllStandardError()), c.message);
        QFile file(url());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        // No log, shared memory or backup may be left beside the foreign file either.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QFileInfo(url()).fileName()});
    }
}

} // namespace

namespace {

// A merge moves the earlier item's contents to the new one and deletes the
// earlier item; large bytes that were still in the file must survive that.
TEST_F(StorageTest, MergedLargeContentsSurviveTheEarlierItemsDeletion)
{
    const QByteArray large(ModelContext::hashedValueLimit * 3, 'i');
    {
        auto storage = open();
        storage->mainContext().insert(HistoryItem::create({HistoryItemContent(PasteboardType::png(), large)}));
        ASSERT_TRUE(storage->mainContext().save());
    }
    {
        auto storage = open();
        auto &context = storage->mainContext();
        const auto earlier = context.fetch().front(); // its bytes are still in the file
        auto copy = HistoryItem::create({HistoryItemContent(PasteboardType::png(), large)});
        context.insert(copy);
        ASSERT_TRUE(context.save());
        // The contents taken over may still refer to bytes stored under the earlier item, and the
        // next save deletes that item. They have to be carried across before its rows go.
        copy->setContents(earlier->contents());
        context.remove(earlier);
        ASSERT_TRUE(context.save());
    }
    auto storage = open();
    const auto items = storage->mainContext().fetch();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.front()->contentData({PasteboardType::png()}), large);
}

} // namespace

namespace {

// Another program writing to the history's file: holds its write lock until
// it goes.
class WriteLock final {
public:
    // BEGIN IMMEDIATE takes the write lock at once, not at the first write. It waits up to five
    // seconds for another writer and can still fail, so a test that depends on the lock checks
    // isLocked.
    explicit WriteLock(const QString &path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &m_database);
        sqlite3_busy_timeout(m_database, 5000);
        m_locked = sqlite3_exec(m_database, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Nothing was written under the lock, so rolling back simply gives it up.
    ~WriteLock()
    {
        sqlite3_exec(m_database, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(m_database);
    }
    // A copy would end the same transaction and close the same connection a second time.
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;
    bool isLocked() const { return m_locked; }

private:
    sqlite3 *m_database = nullptr;
    bool m_locked = false;
};

// Once saved, bytes of every size are found again by the index and read
// back whole, whether they stayed in memory or are read from the file, in
// the session that saved them and after the file is opened again.
TEST_F(StorageTest, SavedContentsAreFoundByTheirBytesAndReadBackWhole)
{
    // The sizes lie exactly on each limit and one byte above it, where a value passes from one way
    // of being kept to the next. Empty and one-byte values cover the lower end.
    QList<QByteArray> values{QByteArray(), "a"};
    for (const qsizetype size : {ModelContext::keptValueLimit, ModelContext::keptValueLimit + 1,
             ModelContext::hashedValueLimit, ModelContext::hashedValueLimit + 1}) {
        // The pair differs in its last byte alone, so a lookup that trusted the size or the
        // beginning would return the wrong item.
        values << QByteArray(size, 'v') << QByteArray(size - 1, 'v') + 'w'; // equal sizes, other bytes
    }
    const auto check = [&](ModelContext &context) {
        const auto items = context.fetch();
        ASSERT_EQ(items.size(), values.size());
        for (qsizetype i = 0; i < values.size(); ++i) {
            SCOPED_TRACE(values[i].size());
            EXPECT_EQ(items[i]->contentData({PasteboardType::string()}), values[i]);
            const HistoryItemContent copy(PasteboardType::string(), values[i]);
            // Pointers are compared: the lookup has to give the very object that fetch gave, not
            // another with equal bytes.
            EXPECT_EQ(context.findFirstHoldingAll({&copy}, nullptr), items[i]);
        }
    };
    {
        auto storage = open();
        for (const auto &value : values)
            storage->mainContext().insert(textItem(value));
        ASSERT_TRUE(storage->mainContext().saveAndWait());
        // In this session values may still be in memory; the second check, on a new storage, has
        // nothing but the file.
        check(storage->mainContext());
    }
    auto storage = open();
    check(storage->mainContext());
}

// A save of many bytes does not hold up the main thread; what changes while
// it is written is saved after it, in store order.
TEST_F(StorageTest, ALargeSaveIsWrittenBesideTheMainThreadAndWhatFollowsKeepsTheRules)
{
    // One byte above the limit, which is enough to send the save to the background writer.
    const QByteArray large(ModelContext::backgroundWriteLimit + 1, 'l');
    auto storage = open();
    auto &context = storage->mainContext();
    auto earlier = textItem("earlier");
    context.insert(earlier);
    ASSERT_TRUE(context.save());

    auto copy = textItem(large);
    auto dropped = textItem(large + "dropped");
    auto later = textItem("later");
    {
        // The large save's writer waits for this lock; the main thread must not.
        WriteLock lock(url());
        ASSERT_TRUE(lock.isLocked());
        context.insert(copy);
        context.insert(dropped);
        // True here means that the save was accepted, not finished: nothing can be written while
        // the lock is held.
        EXPECT_TRUE(context.save());
        context.insert(later);
        EXPECT_TRUE(context.save());
        // These changes meet the write at different points: a rename and a removal of items it is
        // still writing, and a removal of one saved long before. None may be lost or overtaken.
        copy->setTitle(u"renamed"_s);
        context.remove(dropped);
        context.remove(earlier);
        EXPECT_TRUE(context.hasChanges());
    }
    // The lock went with the scope above, so the background write can finish and the changes made
    // meanwhile are saved after it.
    ASSERT_TRUE(test::waitFor([&] { return !context.hasChanges(); }));

    // Of four items inserted, earlier and dropped were removed, which leaves copy and later.
    EXPECT_EQ(countRows("HistoryItem"), 2);
    EXPECT_EQ(countRows("HistoryItemContent"), 2);
    // The dropped item's value was seven bytes longer, so it would show up as the maximum if its
    // row were still there.
    EXPECT_EQ(test::queryNumber(url(), "SELECT max(length(value)) FROM HistoryItemContent"), large.size());
    // Written, the large bytes are read from the file again.
    EXPECT_EQ(copy->contentData({PasteboardType::string()}), large);
    auto reopened = open();
    const auto items = reopened->mainContext().fetch();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->title(), u"renamed"_s);
    EXPECT_EQ(items[1]->contentData({PasteboardType::string()}), QByteArray("later"));
}

// The connection a large save opens for itself (or any other) may start
// while another one closes, which holds the file's lock for a moment: it
// waits for it instead of failing the save.
TEST_F(StorageTest, AConnectionOpenedWhileAnotherClosesWaitsForTheLock)
{
    // Stays open for the whole test and has created the table that the reader queries.
    auto storage = open();
    std::atomic<bool> done = false;
    std::thread reader([&, path = QFile::encodeName(url())] {
        while (!done) {
            sqlite3 *database = nullptr;
            sqlite3_open(path.constData(), &database);
            sqlite3_exec(database, "SELECT count(*) FROM HistoryItem", nullptr, nullptr, nullptr);
            sqlite3_close(database); // may check whether it is the last one, with the file locked
        }
    });
    int failed = 0;
    QString error;
    // Many rounds make it likely that an open meets a close. Each database opened here is dropped
    // at once, so it closes as well.
    for (int i = 0; i < 300; ++i) {
        if (!SqliteDatabase::open(url(), &error))
            ++failed;
    }
    // Has to be set before join, or the reader's loop would never end.
    done = true;
    reader.join();
    EXPECT_EQ(failed, 0) << error.toStdString();
}

// Bytes left in the file are compared a piece at a time; the answer is that
// of comparing them whole, wherever the difference is.
TEST_F(StorageTest, StoredLargeValuesCompareByEveryByte)
{
    const qsizetype size = 3 * 1024 * 1024 + 5; // pieces of 1 MiB and a rest
    const QByteArray base(size, 'v');
    const auto differing = [&](qsizetype at) {
        auto bytes = base;
        bytes[at] = 'w';
        return bytes;
    };
    // The differences lie in the first piece, in the second (byte 1572866) and in the rest of five
    // bytes. The last value equals the first but belongs to an item of its own.
    const QList<QByteArray> values{base, differing(0), differing(size / 2), differing(size - 1), base};
    {
        auto storage = open();
        for (const auto &value : values)
            storage->mainContext().insert(HistoryItem::create({HistoryItemContent(PasteboardType::png(), value)}));
        ASSERT_TRUE(storage->mainContext().saveAndWait());
    }
    auto storage = open();
    const auto items = storage->mainContext().fetch();
    ASSERT_EQ(items.size(), values.size());
    const auto &stored = items[0]->contents().front();
    // Held in memory, while the items' values come from the file. The four checks below thus cover
    // file against file and memory against file, each in both directions.
    const HistoryItemContent resident(PasteboardType::png(), base);
    for (qsizetype i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        const bool same = values[i] == base;
        EXPECT_EQ(items[i]->contents().front().hasSameValue(stored), same);
        EXPECT_EQ(stored.hasSameValue(items[i]->contents().front()), same);
        EXPECT_EQ(resident.hasSameValue(items[i]->contents().front()), same);
        EXPECT_EQ(items[i]->contents().front().hasSameValue(resident), same);
    }
}

// The end of the program waits for a large save still being written.
TEST_F(StorageTest, ClosingTheStoreFinishesALargeSaveFirst)
{
    const QByteArray large(ModelContext::backgroundWriteLimit * 2, 'c');
    auto storage = open();
    // The first promise tells this thread that the lock is held, the second tells the other thread
    // to give it up.
    std::promise<void> locked, release;
    std::thread otherWriter([&] {
        WriteLock lock(url());
        locked.set_value();
        release.get_future().wait();
    });
    // Without this wait the save could reach the file before the lock does, and nothing would be
    // left to finish on closing.
    locked.get_future().wait();
    storage->mainContext().insert(textItem(large));
    EXPECT_TRUE(storage->mainContext().save());
    // Never saved explicitly, so closing has to save it too, after the large write.
    storage->mainContext().insert(textItem("after"));
    // Must come before the reset, which waits on this thread for a write that needs the lock.
    release.set_value();
    storage.reset();
    otherWriter.join();
    // Both rows are there as soon as the storage is gone. The large item was inserted first, so it
    // has the lowest id in the query below.
    EXPECT_EQ(countRows("HistoryItem"), 2);
    EXPECT_EQ(
        test::queryNumber(url(), "SELECT length(value) FROM HistoryItemContent ORDER BY id LIMIT 1"), large.size());
}

} // namespace
