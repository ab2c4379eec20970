#include "platform/wayland/WaylandPasteboard.h"

#include "platform/PasteboardType.h"
#include "platform/wayland/WaylandDisplay.h"
#include "support/QtPrinting.h"
#include "support/SwayServer.h"
#include "support/TestData.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <memory>

namespace pastiva {
// Failures show the types and their data.
void PrintTo(const PasteboardItem &item, std::ostream *out)
{
    *out << '{';
    for (const auto &entry : item.entries)
        *out << ' ' << entry.type.toStdString() << '=' << entry.data.value_or("(none)").left(40).toStdString();
    *out << " }";
}
} // namespace pastiva

using namespace pastiva;
using namespace pastiva::wayland;
using namespace Qt::StringLiterals;
using pastiva::test::item;
using pastiva::test::waitFor;

namespace {

const QString plainText = u"public.utf8-plain-text"_s;

// Another program on the compositor; killed with the test.
class Program {
public:
    Program(const QString &program, const QStringList &arguments)
    {
        m_process.start(program, arguments);
        m_process.waitForStarted();
    }
    ~Program() { quit(); }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    bool waitForLine(const QByteArray &line)
    {
        return waitFor([&] {
            m_output += m_process.readAllStandardOutput();
            return m_output.split('\n').contains(line);
        });
    }
    // Waits as a main thread busy with other work would: nothing else runs.
    bool blockUntilLine(const QByteArray &line)
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_output.split('\n').contains(line)) {
            if (clock.elapsed() > 30000 || m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(1000);
            m_output += m_process.readAllStandardOutput();
        }
        return true;
    }
    void quit()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// The test helper offering `offers` (a type, then its text or "@" and a file),
// once the compositor has them.
std::unique_ptr<Program> offer(const QStringList &offers)
{
    auto program = std::make_unique<Program>(QStringLiteral(PASTIVA_TEST_HELPERS "/wayland_offer"), offers);
    EXPECT_TRUE(program->waitForLine("offered"));
    return program;
}

// What wl-paste gets for `type` (or the type list); none when the clipboard
// is empty or lacks the type.
std::optional<QByteArray> wlPaste(const QStringList &arguments)
{
    QProcess paste;
    paste.start(u"wl-paste"_s, arguments + QStringList{u"--no-newline"_s});
    // Our own copies are served from this thread's event loop.
    if (!waitFor([&] { return paste.state() == QProcess::NotRunning; }, 10000) || paste.exitCode() != 0) {
        paste.kill();
        paste.waitForFinished();
        return std::nullopt;
    }
    return paste.readAllStandardOutput();
}

QStringList offeredTypes()
{
    QStringList types = QString::fromUtf8(wlPaste({u"--list-types"_s}).value_or("")).split(u'\n', Qt::SkipEmptyParts);
    types.sort();
    return types;
}

class WaylandPasteboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!m_sway.isInstalled())
            GTEST_SKIP() << m_sway.error().toStdString();
        ASSERT_TRUE(m_sway.isRunning()) << m_sway.error().toStdString();
        m_display = WaylandDisplay::connect();
        ASSERT_TRUE(m_display);
        m_pasteboard = std::make_unique<WaylandPasteboard>(*m_display, nullptr);
        ASSERT_TRUE(m_pasteboard->isConnected());
        QObject::connect(m_pasteboard.get(), &Pasteboard::changed, [this] {
            while (auto snapshot = m_pasteboard->takeSnapshot()) {
                if (m_record)
                    m_pasteboard->markRecorded(snapshot->changeCount);
                m_snapshots << *snapshot;
            }
        });
    }

    QList<PasteboardSnapshot> waitForSnapshots(qsizetype count)
    {
        waitFor([&] { return m_snapshots.size() >= count; });
        return m_snapshots;
    }
    QList<PasteboardItem> waitForCopy()
    {
        const qsizetype next = m_taken + 1;
        if (!waitFor([&] { return m_snapshots.size() >= next; }))
            return {};
        m_taken = next;
        return m_snapshots.at(next - 1).items;
    }

    test::SwayServer m_sway;
    std::unique_ptr<WaylandDisplay> m_display;
    std::unique_ptr<WaylandPasteboard> m_pasteboard;
    QList<PasteboardSnapshot> m_snapshots;
    qsizetype m_taken = 0;
    bool m_record = true;
};

TEST_F(WaylandPasteboardTest, CopiesOfOtherProgramsArriveWithEveryType)
{
    {
        // With its type named: wl-copy's own guess asks a desktop tool that
        // may be missing (under KDE it then offers a type of no use).
        QProcess::execute(u"sh"_s, {u"-c"_s, u"printf 'from wl-copy' | wl-copy --type 'text/plain;charset=utf-8'"_s});
        EXPECT_EQ(waitForCopy(), QList<PasteboardItem>{item({{plainText, "from wl-copy"}})});
    }
    const QByteArray png = test::pngBytes(QImage(2, 2, QImage::Format_RGB32));
    QTemporaryFile pngFile;
    ASSERT_TRUE(pngFile.open());
    pngFile.write(png);
    pngFile.close();
    const auto owner = offer({u"text/plain;charset=utf-8"_s, u"Bonjour"_s, u"UTF8_STRING"_s, u"Bonjour"_s, u"TEXT"_s,
        u"Bonjour"_s, u"text/html"_s, u"<b>Bonjour</b>"_s, u"image/png"_s, u"@"_s + pngFile.fileName(), u"image/jpeg"_s,
        u"derived from the PNG"_s, u"application/x-editor-state"_s, u"state"_s, u"text/uri-list"_s,
        u"file:///tmp/a.txt\r\nfile:///tmp/b.txt\r\n"_s, u"x-kde-passwordManagerHint"_s, u"secret"_s});
    EXPECT_EQ(waitForCopy(),
        (QList<PasteboardItem>{
            item({{plainText, "Bonjour"}, {u"public.html"_s, "<b>Bonjour</b>"}, {u"public.png"_s, png},
                {u"application/x-editor-state"_s, "state"}, {u"org.nspasteboard.ConcealedType"_s, "secret"}}),
            item({{u"public.file-url"_s, "file:///tmp/a.txt"}}), item({{u"public.file-url"_s, "file:///tmp/b.txt"}})}));
}

// Of more types than a copy keeps, the text (offered last, past the point
// where announced types stop being held) is kept.
TEST_F(WaylandPasteboardTest, TooManyTypesWithTheTextLastKeepTheText)
{
    QStringList arguments;
    QList<std::pair<QString, QByteArray>> expected;
    for (int i = 0; i < 300; ++i) {
        const auto type = u"application/x-many-%1"_s.arg(i);
        arguments << type << QString::number(i);
        if (i + 1 < PasteboardCapture::maximumTypes)
            expected.append({type, QByteArray::number(i)});
    }
    arguments << u"text/plain;charset=utf-8"_s << u"last"_s;
    expected.append({plainText, "last"});
    const auto owner = offer(arguments);
    EXPECT_EQ(waitForCopy(), QList<PasteboardItem>{item(expected)});
}

// A password manager's mark conceals its copy whatever becomes of the mark's
// value: an owner that lists it and never gives it, or lists it beyond the
// types read, still has its copy marked, so its secret is not kept.
TEST_F(WaylandPasteboardTest, ACopyListingThePasswordHintIsConcealedWhateverBecameOfItsValue)
{
    QStringList many{u"text/plain;charset=utf-8"_s, u"hunter2"_s};
    for (int i = 0; i < PasteboardCapture::maximumTypes + 6; ++i)
        many << u"application/x-many-%1"_s.arg(i) << QString::number(i);
    many << u"x-kde-passwordManagerHint"_s << u"secret"_s;
    struct Case {
        const char *name;
        QStringList offers;
    };
    const QList<Case> cases{
        {"never answered", {u"text/plain;charset=utf-8"_s, u"hunter2"_s, u"x-kde-passwordManagerHint"_s, u"%hang"_s}},
        {"empty", {u"text/plain;charset=utf-8"_s, u"hunter2"_s, u"x-kde-passwordManagerHint"_s, u""_s}},
        {"beyond the types read", many},
    };
    for (const auto &[name, offers] : cases) {
        SCOPED_TRACE(name);
        const auto owner = offer(offers);
        const auto items = waitForCopy();
        ASSERT_FALSE(items.isEmpty());
        EXPECT_EQ(items.front().entry(plainText)->data, "hunter2");
        EXPECT_NE(items.front().entry(PasteboardType::concealed()), nullptr)
            << items.front().types().join(u' ').toStdString();
    }
}

TEST_F(WaylandPasteboardTest, ABurstOfCopiesEachReplacedOnceAskedForArrivesWholeAndInOrder)
{
    // Each copy is replaced as soon as we asked for its data (20 ms after the
    // one before at the earliest): its answer is still on its way while the
    // next copy comes in. What a busy machine cannot make us lose is a copy we
    // asked for in time; how quickly we ask is the benchmark's business.
    constexpr int count = 40;
    QElapsedTimer clock;
    clock.start();
    const Program burst(
        QStringLiteral(PASTIVA_TEST_HELPERS "/wayland_offer"), {u"--burst-read"_s, QString::number(count), u"20"_s});
    const auto arrived = waitForSnapshots(count);
    ASSERT_EQ(arrived.size(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(arrived[i].items, QList<PasteboardItem>{item({{plainText, "burst " + QByteArray::number(i)}})});
        EXPECT_EQ(arrived[i].changeCount, i + 1);
    }
    std::printf("[ figures  ] %d copies 20 ms apart: %d kept, the last %lld ms after the first was made\n", count,
        int(arrived.size()), clock.elapsed());
}

TEST_F(WaylandPasteboardTest, CopiesReplacedWhileTheMainThreadIsBusyAreReadAllTheSame)
{
    // Each copy is gone once the next is made; the main thread handles none
    // of their events until the last one is made. The next is made once the
    // one before was asked for (50 ms later at the earliest): a clipboard
    // reader that a busy machine held up longer than that loses a copy, which
    // is the pace's doing, not the main thread's.
    constexpr int count = 10;
    Program burst(
        QStringLiteral(PASTIVA_TEST_HELPERS "/wayland_offer"), {u"--burst-read"_s, QString::number(count), u"50"_s});
    ASSERT_TRUE(burst.blockUntilLine("offered"));
    const auto arrived = waitForSnapshots(count);
    ASSERT_EQ(arrived.size(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(arrived[i].items, QList<PasteboardItem>{item({{plainText, "burst " + QByteArray::number(i)}})});
}

TEST_F(WaylandPasteboardTest, OurWritesAreOfferedWithEveryTypeAndNeverReadBack)
{
    m_pasteboard->write({item({{plainText, "written"}, {u"public.html"_s, "<i>written</i>"},
                             {u"com.norvell.Pastiva"_s, ""}, {u"org.nspasteboard.source"_s, "org.example.Editor"}}),
        item({{u"public.file-url"_s, "file:///tmp/a.txt"}})});
    // Queued at once, without the compositor.
    ASSERT_EQ(m_snapshots.size(), 1);
    m_taken = 1;
    ASSERT_TRUE(waitFor([] { return !offeredTypes().isEmpty(); }));
    EXPECT_EQ(offeredTypes(),
        (QStringList{u"UTF8_STRING"_s, u"application/x-kde-cutselection"_s, u"com.norvell.Pastiva"_s,
            u"org.nspasteboard.source"_s, u"text/html"_s, u"text/plain"_s, u"text/plain;charset=utf-8"_s,
            u"text/uri-list"_s, u"x-special/gnome-copied-files"_s}));
    EXPECT_EQ(wlPaste({u"--type"_s, u"text/plain"_s}), "written");
    EXPECT_EQ(wlPaste({u"--type"_s, u"text/html"_s}), "<i>written</i>");
    EXPECT_EQ(wlPaste({u"--type"_s, u"x-special/gnome-copied-files"_s}), "copy\nfile:///tmp/a.txt");

    m_pasteboard->clear();
    ASSERT_EQ(m_snapshots.size(), 2);
    EXPECT_TRUE(m_snapshots[1].items.isEmpty());
    m_taken = 2;
    EXPECT_TRUE(waitFor([] { return !wlPaste({}); }));

    // Neither our write nor our clearing came back as a change.
    const auto next = offer({u"text/plain"_s, u"next"_s});
    EXPECT_EQ(waitForCopy(), QList<PasteboardItem>{item({{plainText, "next"}})});
    EXPECT_EQ(m_snapshots.size(), 3);
}

TEST_F(WaylandPasteboardTest, ARecordedCopyOutlivesTheProgramThatMadeIt)
{
    QSignalSpy kept(m_pasteboard.get(), &WaylandPasteboard::copyKept);
    auto owner = offer({u"text/plain;charset=utf-8"_s, u"kept"_s, u"application/x-editor-state"_s, u"state"_s});
    ASSERT_EQ(
        waitForCopy(), QList<PasteboardItem>{item({{plainText, "kept"}, {u"application/x-editor-state"_s, "state"}})});
    owner->quit();
    ASSERT_TRUE(waitFor([&] { return kept.size() == 1; }));
    EXPECT_EQ(wlPaste({}), "kept");
    EXPECT_EQ(wlPaste({u"--type"_s, u"application/x-editor-state"_s}), "state");
    // Offering it again is no new copy.
    EXPECT_EQ(m_snapshots.size(), 1);
}

TEST_F(WaylandPasteboardTest, NoCopyIsOfferedAgainThatWasNotRecordedOrAfterOurOwnClearing)
{
    QSignalSpy kept(m_pasteboard.get(), &WaylandPasteboard::copyKept);
    m_record = false;
    auto secret = offer({u"text/plain"_s, u"hunter2"_s});
    ASSERT_EQ(waitForCopy(), QList<PasteboardItem>{item({{plainText, "hunter2"}})});
    secret->quit();
    EXPECT_TRUE(waitFor([] { return !wlPaste({}); }));

    m_record = true;
    auto owner = offer({u"text/plain"_s, u"recorded"_s});
    ASSERT_EQ(waitForCopy(), QList<PasteboardItem>{item({{plainText, "recorded"}})});
    m_pasteboard->clear();
    ++m_taken;
    owner->quit();
    // The clipboard stays empty: a copy made now is the next change.
    const auto next = offer({u"text/plain"_s, u"next"_s});
    EXPECT_EQ(waitForCopy(), QList<PasteboardItem>{item({{plainText, "next"}})});
    EXPECT_EQ(kept.size(), 0);
}

} // namespace
