// Pastiva running, reached through its command line, the clipboard and its
// database file.
#include "e2e/RunningPastiva.h"

#include "core/storage/Storage.h"
#include "platform/PasteboardType.h"
#include "support/TestData.h"
#include "support/TextImage.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace {

class RunningPastivaTest : public test::RunningPastiva { };

TEST_F(RunningPastivaTest, CapturesMergesAndWritesBack)
{
    start();
    copy("alpha");
    copy("beta");
    copy("alpha");
    EXPECT_EQ(titles(), (QStringList{u"alpha"_s, u"beta"_s}));
    EXPECT_EQ(query("SELECT numberOfCopies FROM HistoryItem WHERE title = 'alpha'"), 2);

    const auto selected = pastiva({u"select"_s, u"2"_s});
    EXPECT_EQ(selected.status, 0) << selected.error.toStdString();
    EXPECT_EQ(selected.out, u"beta\n"_s);
    ASSERT_TRUE(waitFor([&] { return firstUnpinnedTitle() == u"beta"_s; }));
    EXPECT_EQ(run(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s}).out, u"beta"_s);
    const auto targets = run(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s, u"TARGETS"_s}).out;
    EXPECT_TRUE(targets.contains(u"com.norvell.Pastiva"_s)) << targets.toStdString();
    EXPECT_EQ(query("SELECT numberOfCopies FROM HistoryItem WHERE title = 'beta'"), 2);

    // The same words every time, with nothing from Qt beside them.
    for (int i = 0; i < 5; ++i) {
        for (const auto &command : {u"select"_s, u"get"_s}) {
            const auto missing = pastiva({command, u"9"_s});
            EXPECT_EQ(missing.status, 1);
            EXPECT_EQ(missing.error, u"Clipboard item not found\n"_s);
        }
    }

    // A second launch asks the first to open its popup and leaves.
    EXPECT_EQ(pastiva({}).status, 0);
    EXPECT_EQ(m_pastiva.state(), QProcess::Running);
}

TEST_F(RunningPastivaTest, KeepsItsSizeDeletesAndClearsAroundPins)
{
    ASSERT_EQ(pastiva({u"defaults"_s, u"write"_s, u"historySize"_s, u"2"_s}).status, 0);
    {
        // A pinned item from an earlier run.
        QString error;
        auto storage = Storage::open(database(), nullptr, &error);
        ASSERT_TRUE(storage) << error.toStdString();
        auto pinned = HistoryItem::create({HistoryItemContent(PasteboardType::string(), "pinned")});
        pinned->setTitle(u"pinned"_s);
        pinned->setPin(u"b"_s);
        storage->mainContext().insert(pinned);
        ASSERT_TRUE(storage->mainContext().save());
    }
    start();
    copy("one");
    copy("two");
    copy("three");
    EXPECT_EQ(titles(), (QStringList{u"pinned"_s, u"three"_s, u"two"_s}));
    // Beside each number the popup's chord: they differ, as the numbers count the pin.
    EXPECT_EQ(pastiva({u"list"_s}).out, u"1\tCtrl+B\tpinned\n2\tCtrl+1\tthree\n3\tCtrl+2\ttwo\n"_s);
    const auto json = QJsonDocument::fromJson(pastiva({u"list"_s, u"--json"_s}).out.toUtf8()).array();
    ASSERT_EQ(json.size(), 3);
    EXPECT_EQ(json[0][u"pin"_s].toString(), u"b"_s);
    EXPECT_EQ(json[0][u"shortcut"_s].toString(), u"Ctrl+B"_s);
    EXPECT_TRUE(json[1][u"pin"_s].isNull());
    EXPECT_EQ(json[1][u"shortcut"_s].toString(), u"Ctrl+1"_s);

    EXPECT_EQ(pastiva({u"delete"_s, u"3"_s}).status, 0);
    EXPECT_EQ(titles(), (QStringList{u"pinned"_s, u"three"_s}));

    const auto refused = pastiva({u"clear"_s}); // no terminal to ask on
    EXPECT_NE(refused.status, 0);
    EXPECT_EQ(titles().size(), 2);
    EXPECT_EQ(pastiva({u"clear"_s, u"--yes"_s}).status, 0);
    EXPECT_EQ(titles(), QStringList{u"pinned"_s});
    EXPECT_EQ(query("SELECT count(*) FROM HistoryItem"), 1);

    // A user who turned the question off is not asked, terminal or not.
    copy("four");
    ASSERT_EQ(pastiva({u"defaults"_s, u"write"_s, u"suppressClearAlert"_s, u"true"_s}).status, 0);
    const auto unasked = pastiva({u"clear"_s});
    EXPECT_EQ(unasked.status, 0) << unasked.error.toStdString();
    EXPECT_EQ(titles(), QStringList{u"pinned"_s});
}

TEST_F(RunningPastivaTest, GetsAnImageIntoTheDocumentsFolder)
{
    start();
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const auto png = test::pngBytes(picture);
    copy(png, u"image/png"_s, QString()); // an image without text has an empty title

    const auto got = pastiva({u"get"_s, u"1"_s});
    ASSERT_EQ(got.status, 0) << got.error.toStdString();
    const auto entity = QJsonDocument::fromJson(got.out.toUtf8()).object();
    EXPECT_EQ(entity.keys(), QStringList{u"image"_s});
    QFile file(entity.value(u"image"_s).toString());
    EXPECT_EQ(file.fileName(), m_home.path() + u"/Documents/image.png"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), png);
}

// Text recognition is loaded only at the first image: the program must still
// find it wherever it runs from.
TEST_F(RunningPastivaTest, TitlesACopiedImageByTheTextInIt)
{
    start();
    const QImage picture = test::textImage({640, 120}, {u"Quarterly report"_s});
    copy(test::pngBytes(picture), u"image/png"_s, u"Quarterly report"_s);
}

// A process Pastiva started, by the name of its program; 0 when none runs.
pid_t childNamed(qint64 parent, const QString &name)
{
    const QDir tasks(u"/proc/%1/task"_s.arg(parent));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + u"/children"_s));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : children.readAll().split(' ')) {
            QFile command(u"/proc/%1/comm"_s.arg(QString::fromLatin1(child)));
            if (!child.isEmpty() && command.open(QIODevice::ReadOnly) && command.readAll().trimmed() == name.toUtf8())
                return child.toInt();
        }
    }
    return 0;
}

// Text recognition that hangs (its helper stopped in the middle of an image)
// holds up neither the copies that follow nor quitting.
TEST_F(RunningPastivaTest, KeepsRecordingAndQuitsWhileTextRecognitionHangs)
{
    start();
    QStringList page;
    for (int line = 1; line <= 40; ++line)
        page << u"Line %1 of a page of release notes, long enough to take a while to read"_s.arg(line);
    offer(test::pngBytes(test::textImage({2560, 1560}, page, 18)), u"image/png"_s);
    pid_t helper = 0;
    ASSERT_TRUE(waitFor([&] { return (helper = childNamed(m_pastiva.processId(), u"pastiva-ocr"_s)) != 0; }));
    ASSERT_EQ(::kill(helper, SIGSTOP), 0);

    copy("copied while the image is read");
    EXPECT_EQ(titles().size(), 2);
    m_pastiva.terminate();
    const bool ended = m_pastiva.waitForFinished(15000);
    if (!ended)
        ::kill(helper, SIGKILL); // not left behind stopped when the test fails
    ASSERT_TRUE(ended) << "quitting waits for the stopped helper";
    EXPECT_EQ(m_pastiva.exitCode(), 0);
    EXPECT_NE(::kill(helper, 0), 0) << "the stopped helper is left behind";
    EXPECT_EQ(query("SELECT count(*) FROM HistoryItem"), 2);

    // The image whose reading was cut short is read at the next start.
    start();
    EXPECT_TRUE(waitFor([&] { return titles().join(u'\n').contains(u"release notes"_s); }, 90000))
        << titles().join(u'|').toStdString();
}

TEST_F(RunningPastivaTest, GetGivesEachValueWholeInItsOwnEncoding)
{
    start();
    struct Case {
        const char *name;
        QByteArray data;
        QString target;
        QString shownAs;
        QJsonObject entity;
    };
    QByteArray wideHtml;
    for (const char c : QByteArray("<p>wide</p>"))
        wideHtml += QByteArray(1, c) + '\0'; // UTF-16LE without a byte-order mark, as browsers send it
    const Case cases[] = {
        {"a NUL in the text", QByteArray("abc\0def", 7), u"UTF8_STRING"_s, u"abc\u2400def"_s,
            {{u"text"_s, QString::fromUtf8("abc\0def", 7)}}},
        {"invalid UTF-8", "ab\xff", u"UTF8_STRING"_s, u"ab\uFFFD"_s,
            {{u"text"_s, u"ab\uFFFD"_s}, {u"textBase64"_s, u"YWL/"_s}}},
        {"UTF-16 HTML", wideHtml, u"text/html"_s, u"wide"_s, {{u"html"_s, u"<p>wide</p>"_s}}},
        {"a web address", "http://example.invalid/x\r\n", u"text/uri-list"_s, u"http://example.invalid/x"_s,
            {{u"url"_s, u"http://example.invalid/x"_s}}},
        // Every file of a copy, in order; "file" stays the first, for scripts.
        {"three files", "file:///tmp/alpha.txt\r\nfile:///tmp/beta%20two.txt\r\nfile:///tmp/gamma.txt\r\n",
            u"text/uri-list"_s, u"/tmp/alpha.txt⏎/tmp/beta two.txt⏎/tmp/gamma.txt"_s,
            {{u"file"_s, u"file:///tmp/alpha.txt"_s},
                {u"files"_s,
                    QJsonArray{
                        u"file:///tmp/alpha.txt"_s, u"file:///tmp/beta two.txt"_s, u"file:///tmp/gamma.txt"_s}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        copy(c.data, c.target, c.shownAs);
        const auto got = pastiva({u"get"_s, u"1"_s});
        ASSERT_EQ(got.status, 0) << got.error.toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(got.out.toUtf8()).object(), c.entity) << got.out.toStdString();
    }
    EXPECT_TRUE(pastiva({u"get"_s, u"5"_s}).out.contains(uR"("text": "abc\u0000def")"_s));
}

TEST_F(RunningPastivaTest, ClearsOnQuitWhicheverWayItEnds)
{
    ASSERT_EQ(pastiva({u"defaults"_s, u"write"_s, u"clearOnQuit"_s, u"true"_s}).status, 0);
    start();
    copy("forgotten on quit");
    m_pastiva.terminate();
    ASSERT_TRUE(m_pastiva.waitForFinished(15000));
    EXPECT_EQ(m_pastiva.exitCode(), 0);
    EXPECT_EQ(query("SELECT count(*) FROM HistoryItem"), 0);

    // At logout the X server goes away under it.
    start();
    copy("forgotten at logout");
    EXPECT_EQ(query("SELECT count(*) FROM HistoryItem"), 1);
    m_x.kill();
    ASSERT_TRUE(m_pastiva.waitForFinished(15000));
    EXPECT_EQ(query("SELECT count(*) FROM HistoryItem"), 0);
}

// Above the bus's message limit a reply in one piece would get Pastiva
// dropped from the bus, still recording but unreachable.
TEST_F(RunningPastivaTest, GetsAnItemLargerThanABusMessageAndStaysReachable)
{
    start();
    const QByteArray large = "large " + QByteArray(80 * 1024 * 1024, 'x');
    copy(large, u"UTF8_STRING"_s, QString::fromLatin1(large.left(1001)));
    const auto got = pastiva({u"get"_s, u"1"_s});
    ASSERT_EQ(got.status, 0) << got.error.toStdString();
    const auto text = QJsonDocument::fromJson(got.out.toUtf8()).object().value(u"text"_s).toString();
    EXPECT_EQ(text.size(), large.size());
    EXPECT_TRUE(text.startsWith(u"large xxx"_s));
    EXPECT_EQ(pastiva({u"list"_s}).status, 0);
}

// A client asking again and again for a large item, and reading none of the
// replies, must not make the program fill a memory file for each: the
// replies share one, each with an offset of its own, and none can write it.
TEST_F(RunningPastivaTest, LargeAnswersForOneItemShareOneSealedFile)
{
    start();
    const QByteArray large = "large " + QByteArray(3 * 1024 * 1024, 'x');
    copy(large, u"UTF8_STRING"_s, QString::fromLatin1(large.left(1001)));
    auto bus = m_bus.connect();
    const auto descriptorOfGet = [&] {
        auto call = QDBusMessage::createMethodCall(
            u"com.norvell.Pastiva"_s, u"/com/norvell/Pastiva"_s, u"com.norvell.Pastiva"_s, u"Get"_s);
        call.setArguments({false, 1});
        const auto reply = bus.call(call);
        const auto properties = qdbus_cast<QVariantMap>(reply.arguments().value(0));
        return properties.value(u"text"_s).value<QDBusUnixFileDescriptor>();
    };
    const auto first = descriptorOfGet();
    const auto second = descriptorOfGet();
    ASSERT_TRUE(first.isValid() && second.isValid());
    struct stat a { };
    struct stat b { };
    ASSERT_EQ(::fstat(first.fileDescriptor(), &a), 0);
    ASSERT_EQ(::fstat(second.fileDescriptor(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(a.st_size, large.size());

    char head[5] = {};
    ASSERT_EQ(::read(first.fileDescriptor(), head, sizeof head), 5);
    ASSERT_EQ(::read(second.fileDescriptor(), head, sizeof head), 5);
    EXPECT_EQ(QByteArray(head, 5), "large");
    EXPECT_LT(::write(first.fileDescriptor(), "x", 1), 0);
}

// A program that lost its bus, or one started without one, must not be
// joined by a second on the same history, which would store every copy twice.
TEST_F(RunningPastivaTest, ASecondPastivaOnTheSameHistoryStaysOut)
{
    start();
    test::PrivateBus otherBus;
    auto environment = this->environment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, otherBus.address());
    const auto second = test::runProgram(QStringLiteral(PASTIVA_EXECUTABLE), {}, environment);
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(second.error.contains(u"Another Pastiva is already recording"_s)) << second.error.toStdString();
    copy("once");
    EXPECT_EQ(query("SELECT count(*) FROM HistoryItem"), 1);
}

// Something planted at the lock's path must not let a second recorder in: a
// link there (to a file of the user's, or to nothing) is replaced, its
// target untouched; anything else keeps Pastiva from starting at all.
TEST_F(RunningPastivaTest, ALinkAtTheLockPathIsReplacedAndStillKeepsASecondOut)
{
    const auto lock = database() + u".lock"_s;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(lock).absolutePath()));
    const auto target = m_home.path() + u"/notes.txt"_s;
    for (const auto &linkTarget : {target, m_home.path() + u"/nowhere"_s}) {
        SCOPED_TRACE(linkTarget.toStdString());
        QFile(target).remove();
        ASSERT_TRUE(QFile(writeTemporary("the user's own")).rename(target));
        QFile::remove(lock);
        ASSERT_TRUE(QFile::link(linkTarget, lock));
        start();
        EXPECT_FALSE(QFileInfo(lock).isSymLink());
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "the user's own");
        EXPECT_FALSE(QFile::exists(m_home.path() + u"/nowhere"_s));

        test::PrivateBus otherBus;
        auto environment = this->environment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, otherBus.address());
        const auto second = test::runProgram(QStringLiteral(PASTIVA_EXECUTABLE), {}, environment);
        EXPECT_EQ(second.status, 1);
        EXPECT_TRUE(second.error.contains(u"Another Pastiva is already recording"_s)) << second.error.toStdString();
        stop();
    }
}

TEST_F(RunningPastivaTest, RefusesToStartWhenTheLockPathIsNotAFile)
{
    const auto lock = database() + u".lock"_s;
    ASSERT_TRUE(QDir().mkpath(lock));
    const auto refused = test::runProgram(QStringLiteral(PASTIVA_EXECUTABLE), {}, environment());
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.error.contains(lock)) << refused.error.toStdString();
    EXPECT_TRUE(QFileInfo(lock).isDir());
}

TEST_F(RunningPastivaTest, EndsWhenTheSessionBusIsGoneForGood)
{
    start();
    copy("kept");
    m_bus.stop();
    ASSERT_TRUE(m_pastiva.waitForFinished(30000)) << "still running without a bus";
    EXPECT_EQ(m_pastiva.exitCode(), 0);
    EXPECT_EQ(query("SELECT count(*) FROM HistoryItem"), 1);
}

// Markup nested a hundred thousand deep from some program's clipboard: the
// title is read at once and the program stays responsive.
TEST_F(RunningPastivaTest, StaysResponsiveWithDeeplyNestedHtml)
{
    start();
    const QByteArray nested = "<div>"_ba.repeated(100'000) + "deep" + "</div>"_ba.repeated(100'000);
    copy(nested, u"text/html"_s, u"deep"_s);
    EXPECT_EQ(pastiva({u"select"_s, u"1"_s}).status, 0);
    EXPECT_EQ(pastiva({u"list"_s}).status, 0);
}

// The program is on the bus before its history is loaded: a `list` asked
// while it starts waits for the whole history, or fails, and never answers
// with a part of it.
TEST_F(RunningPastivaTest, AListAskedWhileItStartsGetsTheWholeHistory)
{
    start();
    for (const char *text : {"one", "two", "three"})
        copy(text);
    stop();
    ASSERT_EQ(m_pastiva.state(), QProcess::NotRunning);
    launch();
    test::ProgramRun listed;
    ASSERT_TRUE(waitFor([&] {
        listed = pastiva({u"list"_s});
        return listed.status == 0;
    })) << "Pastiva did not come up";
    EXPECT_EQ(listed.out, u"1\tCtrl+1\tthree\n2\tCtrl+2\ttwo\n3\tCtrl+3\tone\n"_s);
}

// A program holding the bus name without answering: Pastiva says who it is
// and fails, and every command gives up with the same words within seconds.
TEST_F(RunningPastivaTest, NamesASilentHolderOfItsBusNameAndGivesUp)
{
    QProcess squatter;
    test::endWithTheTest(squatter);
    squatter.start(QStringLiteral(PASTIVA_TEST_HELPERS "/bus_squatter"), {});
    ASSERT_TRUE(squatter.waitForReadyRead(10000));
    ASSERT_EQ(squatter.readLine().trimmed(), "ready");
    const auto holder = u"process %1 (bus_squatter)"_s.arg(squatter.processId());

    const auto started = pastiva({});
    EXPECT_EQ(started.status, 1);
    EXPECT_TRUE(started.error.contains(holder)) << started.error.toStdString();
    for (const auto &command : {QStringList{u"list"_s}, QStringList{u"get"_s, u"1"_s}}) {
        const auto given = pastiva(command);
        EXPECT_EQ(given.status, 1) << command.join(u' ').toStdString();
        EXPECT_EQ(given.error,
            u"pastiva: %1 holds the session bus name com.norvell.Pastiva but does not answer as Pastiva: "
            "no answer within 5 seconds\n"_s.arg(holder));
    }
}

TEST_F(RunningPastivaTest, SaysWhenItIsNotRunning)
{
    const auto listed = pastiva({u"list"_s});
    EXPECT_EQ(listed.status, 3);
    EXPECT_EQ(listed.error, u"pastiva: Pastiva is not running\n"_s);
}

} // namespace
