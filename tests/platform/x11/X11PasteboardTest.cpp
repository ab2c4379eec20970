#include "platform/x11/X11Pasteboard.h"

#include "support/QtPrinting.h"
#include "support/TestData.h"
#include "support/XvfbServer.h"

#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace pastiva;
using namespace pastiva::x11;
using namespace Qt::StringLiterals;

namespace {

constexpr int waitMs = 15000;
const QString plainText = u"public.utf8-plain-text"_s;

// The user's application, until the test moves on to another one. Asked from
// the reading thread.
class SwitchingFrontApplication final : public FrontApplication {
public:
    std::optional<ApplicationInfo> current() const override
    {
        QMutexLocker locker(&m_mutex);
        return ApplicationInfo{m_identifier, {}, {}};
    }
    void switchTo(const QString &identifier)
    {
        QMutexLocker locker(&m_mutex);
        m_identifier = identifier;
    }

private:
    mutable QMutex m_mutex;
    QString m_identifier = u"org.example.Editor"_s;
};

using test::item;

QString helper(const QString &name)
{
    return QStringLiteral(PASTIVA_TEST_HELPERS) + u'/' + name;
}

// The log lines of the program's category, to check what is said and that no
// clipboard content is ever in them.
QStringList *capturedLog = nullptr;
void captureLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (capturedLog && QByteArrayView(context.category) == "com.norvell.Pastiva")
        *capturedLog << message;
}

// Another program on the same display.
class Program {
public:
    explicit Program(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(environment);
        m_process.start(program, arguments);
        m_process.waitForStarted();
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Waits for a line the program prints; the lines before it are kept.
    bool waitForLine(const QByteArray &line)
    {
        return QTest::qWaitFor(
            [&] {
                m_output += m_process.readAllStandardOutput();
                return m_output.split('\n').contains(line);
            },
            waitMs);
    }
    QByteArray output()
    {
        m_output += m_process.readAllStandardOutput();
        return m_output;
    }
    // Everything it printed until now, once it is stopped.
    QByteArray stop()
    {
        m_process.kill();
        m_process.waitForFinished();
        return output();
    }
    bool waitForExit()
    {
        return QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, waitMs);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// A client owning the clipboard that serves `targets` ("NAME=TEXT" or
// "NAME:hex=HEX"), once it owns the clipboard.
std::unique_ptr<Program> owner(const QStringList &arguments)
{
    auto program = std::make_unique<Program>(helper(u"clipboard_owner"_s), arguments);
    EXPECT_TRUE(program->waitForLine("ready"));
    return program;
}

// xclip copying `data` (from a file, so it can be large) as `target`.
std::unique_ptr<Program> xclipCopy(const QByteArray &data, const QStringList &options = {})
{
    auto *file = new QTemporaryFile(qApp);
    file->open();
    file->write(data);
    file->close();
    return std::make_unique<Program>(u"xclip"_s,
        QStringList{u"-selection"_s, u"clipboard"_s, u"-quiet"_s} + options + QStringList{file->fileName()});
}

// What a pasting program gets for `target`; none when nobody converts it (or
// not within `timeoutMs`: xclip waits for ever on an owner that hangs).
std::optional<QByteArray> xclipPaste(const QString &target, int timeoutMs = waitMs)
{
    QProcess xclip;
    xclip.start(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s, target});
    if (!xclip.waitForFinished(timeoutMs)) {
        xclip.kill();
        xclip.waitForFinished();
        return std::nullopt;
    }
    if (xclip.exitCode() != 0)
        return std::nullopt;
    return xclip.readAllStandardOutput();
}

QStringList offeredTargets()
{
    const auto targets = xclipPaste(u"TARGETS"_s);
    if (!targets)
        return {};
    QStringList names = QString::fromUtf8(*targets).split(u'\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

class X11PasteboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        pasteboard = std::make_unique<X11Pasteboard>(&front);
        ASSERT_TRUE(pasteboard->isConnected());
        // Takes every snapshot at once and marks it, as the history does.
        QObject::connect(pasteboard.get(), &Pasteboard::changed, pasteboard.get(), [this] {
            while (auto snapshot = pasteboard->takeSnapshot()) {
                if (record)
                    pasteboard->markRecorded(snapshot->changeCount);
                snapshots << *snapshot;
            }
        });
    }

    // Waits until `count` snapshots arrived in all and hands out the new ones.
    QList<PasteboardSnapshot> waitForSnapshots(qsizetype count = 1)
    {
        const qsizetype total = taken + count;
        EXPECT_TRUE(QTest::qWaitFor([&] { return snapshots.size() >= total; }, waitMs))
            << "got " << snapshots.size() - taken << " of " << count;
        const auto fresh = snapshots.mid(taken);
        taken = snapshots.size();
        return fresh;
    }
    QList<PasteboardItem> waitForCopy() { return waitForSnapshots(1).value(0).items; }

    test::XvfbServer server;
    SwitchingFrontApplication front;
    std::unique_ptr<X11Pasteboard> pasteboard;
    QList<PasteboardSnapshot> snapshots;
    qsizetype taken = 0;
    bool record = true;
};

} // namespace

TEST_F(X11PasteboardTest, ReadsEachCopyWithTheStoredTypesAndTheBytesAsServed)
{
    struct Case {
        const char *name;
        std::function<std::unique_ptr<Program>()> copy;
        QList<PasteboardItem> expected;
    };
    const QList<Case> cases{
        {"xclip text, not valid UTF-8", [] { return xclipCopy("h\xc3\xa9llo \xff"); },
            {item({{plainText, "h\xc3\xa9llo \xff"}})}},
        {"xclip HTML",
            [] {
                return xclipCopy("<b>bold</b>", {u"-t"_s, u"text/html"_s});
            },
            {item({{u"public.html"_s, "<b>bold</b>"}})}},
        {"xclip PNG",
            [] {
                return xclipCopy("\x89PNG\r\n\x1a\n", {u"-t"_s, u"image/png"_s});
            },
            {item({{u"public.png"_s, "\x89PNG\r\n\x1a\n"}})}},
        {"password manager",
            [] {
                return owner({u"UTF8_STRING=hunter2"_s, u"x-kde-passwordManagerHint=secret"_s});
            },
            {item({{plainText, "hunter2"}, {u"org.nspasteboard.ConcealedType"_s, "secret"}})}},
        {"text, HTML and a private type",
            [] {
                return owner({u"TIMESTAMP=x"_s, u"text/plain=t"_s, u"UTF8_STRING=t"_s, u"text/html=<i>t</i>"_s,
                    u"org.example.private=p"_s, u"application/x-qt-image=q"_s});
            },
            {item({{plainText, "t"}, {u"public.html"_s, "<i>t</i>"}, {u"org.example.private"_s, "p"}})}},
        {"Latin-1 STRING", [] { return owner({u"STRING:hex=636166e9"_s}); }, {item({{plainText, "caf\xc3\xa9"}})}},
        {"files",
            [] {
                return owner({u"UTF8_STRING=a b"_s, u"text/uri-list=# two\r\nfile:///tmp/a\r\nfile:///tmp/b\r\n"_s});
            },
            {item({{plainText, "a b"}}), item({{u"public.file-url"_s, "file:///tmp/a"}}),
                item({{u"public.file-url"_s, "file:///tmp/b"}})}},
    };
    for (const auto &c : cases) {
        const auto program = c.copy();
        const auto snapshot = waitForSnapshots(1).value(0);
        EXPECT_EQ(snapshot.items, c.expected) << c.name;
        EXPECT_EQ(snapshot.frontApplication, front.current()) << c.name;
    }
}

TEST_F(X11PasteboardTest, ACopyNamesTheApplicationInFrontAtTheChangeNotWhenItsDataArrived)
{
    // The owner renders its text slowly, and the user has moved on by then.
    const auto slow = owner({u"--slow"_s, u"UTF8_STRING=1500"_s, u"UTF8_STRING=made in the editor"_s});
    ASSERT_TRUE(slow->waitForLine("asked UTF8_STRING"));
    front.switchTo(u"org.example.Browser"_s);
    const auto snapshot = waitForSnapshots(1).value(0);
    EXPECT_EQ(snapshot.items, QList{item({{plainText, "made in the editor"}})});
    ASSERT_TRUE(snapshot.frontApplication);
    EXPECT_EQ(snapshot.frontApplication->identifier, u"org.example.Editor"_s);
}

TEST_F(X11PasteboardTest, ReadsOnlyThePngOfAnImageOfferedInManyEncodings)
{
    const auto program = owner({u"image/bmp=B"_s, u"image/png=P"_s, u"image/jpeg=J"_s});
    EXPECT_EQ(waitForCopy(), QList<PasteboardItem>{item({{u"public.png"_s, "P"}})});
    // It says what it was asked before it answers, and the copy was complete
    // only once it had answered.
    const QByteArray asked = program->stop();
    EXPECT_TRUE(asked.contains("asked image/png"));
    EXPECT_FALSE(asked.contains("asked image/bmp"));
    EXPECT_FALSE(asked.contains("asked image/jpeg"));
}

TEST_F(X11PasteboardTest, AnOwnerThatHangsIsSkippedWithOneLineAndHoldsNothingUp)
{
    QStringList log;
    capturedLog = &log;
    const auto previousHandler = qInstallMessageHandler(captureLog);

    // Each next copy is made once the reader is waiting for the owner before:
    // a copy made earlier would replace that one before it is read.
    const auto silent = owner({u"--never-answer"_s, u"UTF8_STRING=never read"_s});
    ASSERT_TRUE(silent->waitForLine("asked TARGETS"));
    // While the reader waits for that owner, our own copies are served.
    pasteboard->write({item({{plainText, "ours"}})});
    EXPECT_EQ(waitForCopy(), QList<PasteboardItem>{item({{plainText, "ours"}})});
    EXPECT_TRUE(QTest::qWaitFor([] { return xclipPaste(u"UTF8_STRING"_s, 1000) == "ours"; }, waitMs));

    const auto tooSlow = owner({u"--delay-ms"_s, u"2500"_s, u"UTF8_STRING=too slow"_s});
    ASSERT_TRUE(tooSlow->waitForLine("asked TARGETS"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.size() == 1; }, waitMs));
    const auto slow = owner({u"--delay-ms"_s, u"300"_s, u"UTF8_STRING=slow"_s});
    EXPECT_EQ(waitForCopy(), QList<PasteboardItem>{item({{plainText, "slow"}})});

    qInstallMessageHandler(previousHandler);
    capturedLog = nullptr;
    // The one too slow, once. The silent one was given up when our write
    // replaced it, which is no loss to report; the slow one in time was read.
    // Nothing of any copy is in the log.
    EXPECT_EQ(log.size(), 1) << log.join(u'\n').toStdString();
    for (const auto &line : log) {
        EXPECT_TRUE(line.startsWith(u"Skipped a clipboard change"_s)) << line.toStdString();
        EXPECT_FALSE(line.contains(u"never read"_s) || line.contains(u"slow"_s) || line.contains(u"UTF8"_s));
    }
}

TEST_F(X11PasteboardTest, OtherProgramsSeeWhatWeWroteAndOurOwnChangeIsNotReadBack)
{
    const QList<PasteboardItem> written{
        item({{plainText, "two files"}, {u"public.html"_s, "<b>two</b>"}, {u"public.png"_s, "\x89PNG"},
            {u"com.norvell.Pastiva"_s, ""}, {u"org.nspasteboard.source"_s, "org.example.Editor"}}),
        item({{u"public.file-url"_s, "file:///tmp/a.txt"}}),
        item({{u"public.file-url"_s, "file:///tmp/b%20c.txt"}}),
    };
    pasteboard->write(written);
    // Queued at once, without a round trip through the server.
    ASSERT_EQ(snapshots.size(), 1);
    EXPECT_EQ(snapshots[0].items, written);
    EXPECT_EQ(snapshots[0].frontApplication, front.current());
    taken = 1;

    QStringList expected{u"TARGETS"_s, u"TIMESTAMP"_s, u"MULTIPLE"_s, u"UTF8_STRING"_s, u"text/plain;charset=utf-8"_s,
        u"text/plain"_s, u"STRING"_s, u"TEXT"_s, u"COMPOUND_TEXT"_s, u"text/html"_s, u"image/png"_s,
        u"com.norvell.Pastiva"_s, u"org.nspasteboard.source"_s, u"text/uri-list"_s, u"x-special/gnome-copied-files"_s,
        u"application/x-kde-cutselection"_s};
    expected.sort();
    EXPECT_EQ(offeredTargets(), expected);
    const QList<std::pair<QString, QByteArray>> served{
        {u"UTF8_STRING"_s, "two files"},
        {u"text/plain;charset=utf-8"_s, "two files"},
        {u"text/plain"_s, "two files"},
        {u"text/html"_s, "<b>two</b>"},
        {u"image/png"_s, "\x89PNG"},
        {u"com.norvell.Pastiva"_s, ""},
        {u"org.nspasteboard.source"_s, "org.example.Editor"},
        {u"text/uri-list"_s, "file:///tmp/a.txt\r\nfile:///tmp/b%20c.txt\r\n"},
        {u"x-special/gnome-copied-files"_s, "copy\nfile:///tmp/a.txt\nfile:///tmp/b%20c.txt"},
        {u"application/x-kde-cutselection"_s, "0"},
    };
    for (const auto &[target, data] : served)
        EXPECT_EQ(xclipPaste(target), data) << target.toStdString();

    pasteboard->clear();
    ASSERT_EQ(snapshots.size(), 2);
    EXPECT_TRUE(snapshots[1].items.isEmpty());
    taken = 2;
    EXPECT_TRUE(QTest::qWaitFor([] { return !xclipPaste(u"TARGETS"_s); }, waitMs));

    // Neither our write nor our clearing came back as a change: the next
    // snapshot is the next program's copy.
    const auto next = xclipCopy("next");
    EXPECT_EQ(waitForCopy(), QList<PasteboardItem>{item({{plainText, "next"}})});
    EXPECT_EQ(snapshots.size(), 3);
}

TEST_F(X11PasteboardTest, ABurstOfCopiesArrivesWholeAndInOrder)
{
    constexpr int count = 60;
    const Program burst(helper(u"clipboard_burst"_s), {QString::number(count), u"0"_s, u"--after-read"_s});
    const auto arrived = waitForSnapshots(count);
    QStringList texts;
    for (const auto &snapshot : arrived)
        texts << QString::fromUtf8(snapshot.items.value(0).entries.value(0).data.value_or("-"));
    ASSERT_EQ(arrived.size(), count) << texts.join(u',').toStdString();
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(arrived[i].items, QList<PasteboardItem>{item({{plainText, "burst " + QByteArray::number(i)}})});
        EXPECT_EQ(arrived[i].changeCount, i + 1);
    }
}

TEST_F(X11PasteboardTest, ARecordedCopyOutlivesTheProgramThatMadeIt)
{
    struct Case {
        const char *name;
        std::function<std::unique_ptr<Program>()> copyAndQuit;
        QByteArray text;
    };
    const QList<Case> cases{
        {"xclip -loops 1",
            [] {
                return xclipCopy("from xclip", {u"-loops"_s, u"1"_s});
            },
            "from xclip"},
        {"asks the manager to save it",
            [] {
                return owner({u"--exit-after"_s, u"UTF8_STRING"_s, u"--save-on-exit"_s, u"UTF8_STRING=saved"_s,
                    u"text/html=<p>saved</p>"_s});
            },
            "saved"},
        {"a Qt program",
            [] {
                auto environment = QProcessEnvironment::systemEnvironment();
                environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
                return std::make_unique<Program>(helper(u"qt_copy_and_quit"_s), QStringList{u"from Qt"_s}, environment);
            },
            "from Qt"},
    };
    QSignalSpy kept(pasteboard.get(), &X11Pasteboard::copyKept);
    for (const auto &c : cases) {
        const auto program = c.copyAndQuit();
        const auto copied = waitForCopy();
        ASSERT_FALSE(copied.isEmpty()) << c.name << program->output().toStdString();
        EXPECT_EQ(copied[0].entry(plainText)->data, c.text) << c.name;
        EXPECT_TRUE(program->waitForExit()) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return xclipPaste(u"UTF8_STRING"_s) == c.text; }, waitMs)) << c.name;
        if (QByteArrayView(c.name) == "asks the manager to save it") {
            EXPECT_TRUE(program->output().contains("saved\n"));
            EXPECT_EQ(xclipPaste(u"text/html"_s), "<p>saved</p>") << "every type comes back";
        }
    }
    EXPECT_EQ(kept.count(), 3);
    // Keeping a copy is no new copy.
    EXPECT_EQ(snapshots.size(), 3);
}

// What Tk's `selection get` answers for a target (Tk asks for that one alone).
std::optional<QByteArray> tkPaste(const QString &target)
{
    QProcess tcl;
    tcl.start(u"tclsh"_s, {});
    tcl.write("package require Tk\nwm withdraw .\nfconfigure stdout -encoding utf-8\nputs -nonewline [selection get "
              "-selection CLIPBOARD -type "
        + target.toLatin1() + "]\nexit\n");
    tcl.closeWriteChannel();
    if (!tcl.waitForFinished(waitMs) || tcl.exitCode() != 0)
        return std::nullopt;
    return tcl.readAllStandardOutput();
}

// Tk, some Java and Motif programs and older Emacs ask only for X11's text
// targets of before UTF8_STRING: they still get the text once we keep it.
TEST_F(X11PasteboardTest, TheOldTextTargetsAreServedAfterTheOwnerQuits)
{
    struct Case {
        QByteArray text;
        QList<std::pair<QString, QByteArray>> tk;
        QByteArray string;
        QByteArray compound;
    };
    const QList<Case> cases{
        {"caf\xc3\xa9 cr\xc3\xa8me",
            {{u"STRING"_s, "caf\xc3\xa9 cr\xc3\xa8me"}, {u"TEXT"_s, "caf\xc3\xa9 cr\xc3\xa8me"}}, "caf\xe9 cr\xe8me",
            "caf\xe9 cr\xe8me"},
        {"\xcf\x80 caf\xc3\xa9", {{u"STRING"_s, "? caf\xc3\xa9"}}, "? caf\xe9", "\x1b%G\xcf\x80\x1b%@ caf\xe9"},
    };
    for (const auto &c : cases) {
        auto program = xclipCopy(c.text, {u"-loops"_s, u"1"_s});
        ASSERT_FALSE(waitForCopy().isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return xclipPaste(u"UTF8_STRING"_s) == c.text; }, waitMs))
            << "xclip's copy served";
        ASSERT_TRUE(program->waitForExit());
        ASSERT_TRUE(QTest::qWaitFor([&] { return xclipPaste(u"STRING"_s) == c.string; }, waitMs)) << "kept by us";
        for (const auto &[target, text] : c.tk)
            EXPECT_EQ(tkPaste(target), text) << target.toStdString();
        EXPECT_EQ(xclipPaste(u"COMPOUND_TEXT"_s), c.compound);
        EXPECT_TRUE(offeredTargets().contains(u"TEXT"_s));
    }
}

// pcmanfm ends its URI list with a NUL: no part of the last file's URL.
TEST_F(X11PasteboardTest, AFileListEndingInANulGivesTheFilesWithoutIt)
{
    const QByteArray list("file:///tmp/a.txt\nfile:///tmp/picture.png\0", 42);
    const auto program = xclipCopy(list, {u"-t"_s, u"text/uri-list"_s});
    EXPECT_EQ(waitForCopy(),
        (QList<PasteboardItem>{item({{u"public.file-url"_s, "file:///tmp/a.txt"}}),
            item({{u"public.file-url"_s, "file:///tmp/picture.png"}})}));
}

TEST_F(X11PasteboardTest, ACopyThatWasNotRecordedDiesWithItsOwner)
{
    record = false;
    QSignalSpy kept(pasteboard.get(), &X11Pasteboard::copyKept);
    const auto saving = owner({u"--exit-after"_s, u"UTF8_STRING"_s, u"--save-on-exit"_s, u"UTF8_STRING=secret"_s});
    waitForCopy();
    ASSERT_TRUE(saving->waitForExit());
    EXPECT_TRUE(saving->output().contains("refused\n"));

    const auto loop = xclipCopy("secret too", {u"-loops"_s, u"1"_s});
    waitForCopy();
    ASSERT_TRUE(loop->waitForExit());
    // The next copy comes after both owners left, in the order of changes:
    // by then any offer of theirs would have been made.
    const auto barrier = xclipCopy("after");
    waitForCopy();
    EXPECT_EQ(kept.count(), 0);
    EXPECT_EQ(xclipPaste(u"UTF8_STRING"_s), "after");
}

TEST_F(X11PasteboardTest, OutlivesTheServerWithoutHanging)
{
    const auto copy = xclipCopy("before");
    waitForCopy();
    server.kill();
    // Writes still become snapshots; nothing blocks, here or on destruction.
    pasteboard->write({item({{plainText, "after"}})});
    EXPECT_EQ(waitForCopy(), QList<PasteboardItem>{item({{plainText, "after"}})});
    pasteboard.reset();
}

TEST_F(X11PasteboardTest, LargeTextIsReadAndServedInPieces)
{
    QByteArray large(20 * 1024 * 1024, 'x');
    for (qsizetype i = 0; i < large.size(); i += 4099)
        large[i] = static_cast<char>('a' + (i / 4099) % 26);
    const auto copy = xclipCopy(large);
    const auto items = waitForCopy();
    ASSERT_EQ(items.size(), 1);
    ASSERT_TRUE(items[0].entry(plainText));
    EXPECT_TRUE(items[0].entry(plainText)->data == large);

    large[0] = '#';
    pasteboard->write({item({{plainText, large}})});
    const auto pasted = xclipPaste(u"UTF8_STRING"_s);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->size(), large.size());
    EXPECT_TRUE(*pasted == large);
}

// The types of a copy are asked for together; an owner that sends one in
// pieces answers the others meanwhile, as toolkits do (here, a clipboard
// owner like ours in another connection).
TEST_F(X11PasteboardTest, EveryTypeArrivesWhileAnotherComesInPieces)
{
    X11Pasteboard other(nullptr);
    ASSERT_TRUE(other.isConnected());
    const QList<PasteboardItem> copy{item({{plainText, QByteArray(8 * 1024 * 1024, 'l')},
        {u"public.html"_s, "<b>small</b>"}, {u"public.png"_s, "\x89PNG"}})};
    other.write(copy);
    EXPECT_EQ(waitForCopy(), copy);
}

// Owners that misbehave lose the types they misbehave with, not the copy; and
// nothing of a copy is in what the log says about it.
TEST_F(X11PasteboardTest, TypesThatArriveLateWrongOrTooManyAreLeftOutAndTheRestKept)
{
    QStringList log;
    capturedLog = &log;
    const auto previousHandler = qInstallMessageHandler(captureLog);

    QList<std::pair<QString, QByteArray>> many{{plainText, "first"}};
    QStringList manyArguments{u"UTF8_STRING=first"_s, u"--many"_s, u"3000"_s};
    for (int i = 0; i + 1 < PasteboardCapture::maximumTypes; ++i)
        many.append({u"application/x-many-%1"_s.arg(i), QByteArray::number(i)});
    // The text offered last of all is kept all the same, in its place.
    auto textLast = many.mid(1);
    textLast.append({plainText, "last"});
    struct Case {
        const char *name;
        QStringList arguments;
        QList<PasteboardItem> expected;
        QString said;
    };
    const QList<Case> cases{
        {"a type rendered slowly on request",
            {u"UTF8_STRING=quick"_s, u"application/x-slow-embed=late"_s, u"--slow"_s,
                u"application/x-slow-embed=3000"_s, u"text/html=<i>quick</i>"_s},
            {item({{plainText, "quick"}, {u"public.html"_s, "<i>quick</i>"}})},
            u"Left out 1 types of a clipboard change that did not arrive in time"_s},
        {"numbers and atoms under content targets",
            {u"UTF8_STRING=lie"_s, u"--typed"_s, u"UTF8_STRING=INTEGER"_s, u"STRING=plain"_s, u"text/html=lie"_s,
                u"--typed"_s, u"text/html=ATOM"_s, u"org.example.private=p"_s},
            {item({{plainText, "plain"}, {u"org.example.private"_s, "p"}})},
            u"Left out 1 types of a clipboard change that did not arrive as data"_s},
        {"thousands of targets", manyArguments, {item(many)},
            u"Left out 2937 types of a clipboard change beyond the 64 kept"_s},
        {"thousands of targets, the text last", {u"--many"_s, u"3000"_s, u"UTF8_STRING=last"_s}, {item(textLast)},
            u"Left out 2937 types of a clipboard change beyond the 64 kept"_s},
    };
    for (const auto &c : cases) {
        log.clear();
        const auto program = owner(c.arguments);
        EXPECT_EQ(waitForCopy(), c.expected) << c.name;
        EXPECT_EQ(log, QStringList{c.said}) << c.name;
    }
    qInstallMessageHandler(previousHandler);
    capturedLog = nullptr;
}

// A password manager's mark conceals its copy whatever becomes of the mark's
// value: an owner that lists it and gives it late, as something else, or
// beyond the types read still has its copy marked, so its secret is not kept.
TEST_F(X11PasteboardTest, ACopyListingThePasswordHintIsConcealedWhateverBecameOfItsValue)
{
    const QString hint = u"x-kde-passwordManagerHint=secret"_s;
    const QList<std::pair<const char *, QStringList>> cases{
        {"late", {u"UTF8_STRING=hunter2"_s, hint, u"--slow"_s, u"x-kde-passwordManagerHint=3000"_s}},
        {"as a number", {u"UTF8_STRING=hunter2"_s, hint, u"--typed"_s, u"x-kde-passwordManagerHint=INTEGER"_s}},
        {"beyond the types read", {u"UTF8_STRING=hunter2"_s, u"--many"_s, u"70"_s, hint}},
    };
    for (const auto &[name, arguments] : cases) {
        SCOPED_TRACE(name);
        const auto program = owner(arguments);
        const auto items = waitForCopy();
        ASSERT_FALSE(items.isEmpty());
        EXPECT_EQ(items.front().entry(plainText)->data, "hunter2");
        EXPECT_NE(items.front().entry(u"org.nspasteboard.ConcealedType"_s), nullptr)
            << items.front().types().join(u' ').toStdString();
    }
}

// An owner that sends a large copy a piece at a time holds the reader only
// until the next copy: that one is read at once, the trickle abandoned.
TEST_F(X11PasteboardTest, ATricklingOwnerGivesWayToTheNextCopies)
{
    // 1 MiB in 16 pieces: 22 s.
    const auto trickling = owner({u"UTF8_STRING=x"_s, u"--trickle"_s, u"UTF8_STRING=1400:1048576"_s});
    ASSERT_TRUE(trickling->waitForLine("piece 65536"));
    for (const QByteArray text : {"one", "two", "three"}) {
        const auto next = owner({u"UTF8_STRING="_s + QString::fromLatin1(text)});
        EXPECT_EQ(waitForCopy(), QList<PasteboardItem>{item({{plainText, text}})});
    }
    EXPECT_EQ(snapshots.size(), 3);
}
