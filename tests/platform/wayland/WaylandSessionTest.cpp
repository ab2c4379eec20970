// Pastiva as users run it under a Wayland compositor: a separate process on a
// headless sway and a private session bus, copies made by other Wayland
// programs, and everything checked through its command line, wl-paste and
// its database file.
#include "core/storage/Storage.h"
#include "support/DatabaseQuery.h"
#include "support/PrivateBus.h"
#include "support/ProgramRun.h"
#include "support/QtPrinting.h"
#include "support/SwayServer.h"
#include "support/TemporaryHome.h"
#include "support/Wait.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace {

class WaylandSessionTest : public testing::Test {
protected:
    WaylandSessionTest() { qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8()); }
    ~WaylandSessionTest() override
    {
        for (auto *process : {&m_pastiva, &m_owner}) {
            process->kill();
            process->waitForFinished();
        }
    }

    void SetUp() override
    {
        if (!m_sway.isInstalled())
            GTEST_SKIP() << m_sway.error().toStdString();
        ASSERT_TRUE(m_sway.isRunning()) << m_sway.error().toStdString();
        ASSERT_FALSE(m_bus.address().isEmpty());
        m_pastiva.setProcessEnvironment(environment());
        m_pastiva.setProcessChannelMode(QProcess::ForwardedChannels);
        test::endWithTheTest(m_pastiva);
        m_pastiva.start(QStringLiteral(PASTIVA_EXECUTABLE), {});
        ASSERT_TRUE(m_pastiva.waitForStarted());
        ASSERT_TRUE(waitFor([&] { return pastiva({u"list"_s}).status == 0; })) << "Pastiva did not come up";
    }

    static QProcessEnvironment environment()
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        // Qt's own windows are not what this tests (and its Wayland platform
        // leaks at exit, which the sanitizer reports); the clipboard speaks
        // to the compositor on a connection of its own either way.
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.remove(u"DISPLAY"_s);
        return environment;
    }
    test::ProgramRun pastiva(const QStringList &arguments) const
    {
        return test::runProgram(QStringLiteral(PASTIVA_EXECUTABLE), arguments, environment());
    }
    static std::optional<QByteArray> wlPaste(const QStringList &arguments)
    {
        const auto run = test::runProgram(u"wl-paste"_s, arguments + QStringList{u"--no-newline"_s}, environment());
        return run.status == 0 ? std::optional(run.out.toUtf8()) : std::nullopt;
    }
    QStringList titles() const
    {
        QStringList titles;
        for (const auto &line : pastiva({u"list"_s}).out.split(u'\n', Qt::SkipEmptyParts))
            titles << line.section(u'\t', 2);
        return titles;
    }
    // Another program copies `offers` (a type, then its text) and stays to
    // serve them.
    void copy(const QStringList &offers)
    {
        m_owner.kill();
        m_owner.waitForFinished();
        m_owner.start(QStringLiteral(PASTIVA_TEST_HELPERS "/wayland_offer"), offers);
        ASSERT_TRUE(waitFor([&] { return m_owner.readAllStandardOutput().contains("offered"); }));
    }
    qint64 query(const char *sql) const { return test::queryNumber(Storage::urlIn(m_home.dataHome()), sql); }

    test::TemporaryHome m_home;
    test::SwayServer m_sway;
    test::PrivateBus m_bus;
    QProcess m_pastiva;
    QProcess m_owner;
};

TEST_F(WaylandSessionTest, CopiesAreRecordedWithEveryTypeAndWrittenBackWithEveryType)
{
    copy({u"text/plain;charset=utf-8"_s, u"Bonjour"_s, u"text/html"_s, u"<b>Bonjour</b>"_s,
        u"application/x-editor-state"_s, u"state"_s});
    ASSERT_TRUE(waitFor([&] { return titles() == QStringList{u"Bonjour"_s}; }));
    EXPECT_EQ(query("SELECT COUNT(*) FROM HistoryItemContent WHERE type IN ('public.utf8-plain-text', "
                    "'public.html', 'application/x-editor-state')"),
        3);

    copy({u"text/plain"_s, u"next"_s});
    ASSERT_TRUE(waitFor([&] { return titles() == QStringList{u"next"_s, u"Bonjour"_s}; }));
    ASSERT_EQ(pastiva({u"select"_s, u"2"_s}).status, 0);
    ASSERT_TRUE(waitFor([] { return wlPaste({}) == "Bonjour"; }));
    QStringList types = QString::fromUtf8(wlPaste({u"--list-types"_s}).value_or("")).split(u'\n', Qt::SkipEmptyParts);
    types.sort();
    EXPECT_EQ(types,
        (QStringList{u"UTF8_STRING"_s, u"application/x-editor-state"_s, u"com.norvell.Pastiva"_s,
            u"org.nspasteboard.source"_s, u"text/html"_s, u"text/plain"_s, u"text/plain;charset=utf-8"_s}));
    EXPECT_EQ(wlPaste({u"--type"_s, u"text/html"_s}), "<b>Bonjour</b>");
    EXPECT_EQ(wlPaste({u"--type"_s, u"application/x-editor-state"_s}), "state");
    // Choosing it was copying it again: the same item, copied twice.
    EXPECT_TRUE(waitFor([&] { return titles() == QStringList{u"Bonjour"_s, u"next"_s}; }));
    EXPECT_EQ(query("SELECT numberOfCopies FROM HistoryItem WHERE title = 'Bonjour'"), 2);
}

TEST_F(WaylandSessionTest, APasswordManagersCopyIsNotRecordedAndARecordedOneOutlivesItsProgram)
{
    copy({u"text/plain"_s, u"hunter2"_s, u"x-kde-passwordManagerHint"_s, u"secret"_s});
    copy({u"text/plain"_s, u"kept"_s});
    ASSERT_TRUE(waitFor([&] { return titles() == QStringList{u"kept"_s}; }));

    m_owner.kill();
    m_owner.waitForFinished();
    EXPECT_TRUE(waitFor([] { return wlPaste({}) == "kept"; })) << "the copy died with its program";
    EXPECT_EQ(titles(), QStringList{u"kept"_s});
}

} // namespace
