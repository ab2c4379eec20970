// An XEmbed tray as one runs on a desktop: trayer on a private X server.
#include "platform/x11/XEmbedTrayPresence.h"

#include "support/PrivateBus.h"
#include "support/Wait.h"
#include "support/XvfbServer.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace {

class XEmbedTrayPresenceTest : public testing::Test {
protected:
    // Members go in reverse order, m_tray before m_x, so trayer is ended while its X server still
    // runs.
    ~XEmbedTrayPresenceTest() override { endTray(); }

    // A fatal failure here keeps the test body from running, so the tests need not check the
    // server again.
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    void startTray()
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_QPA_PLATFORM"_s);
        m_tray.setProcessEnvironment(environment);
        m_tray.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        test::endWithTheTest(m_tray);
        m_tray.start(u"trayer"_s, {u"--edge"_s, u"bottom"_s, u"--height"_s, u"24"_s});
        // The assertion leaves only this function, not the test; the caller's next wait is what
        // fails then.
        ASSERT_TRUE(m_tray.waitForStarted());
    }
    // Does nothing when no tray runs, so the destructor may call it after a test already has.
    void endTray()
    {
        if (m_tray.state() == QProcess::NotRunning)
            return;
        m_tray.terminate();
        m_tray.waitForFinished(15000);
    }

    test::XvfbServer m_x;
    QProcess m_tray;
};

TEST_F(XEmbedTrayPresenceTest, ATrayRunningBeforeIsPresentAtOnce)
{
    startTray();
    // Each poll makes a new object, so this asks only whether the tray is up. The object under
    // test is made afterwards and must know the answer without any wait.
    ASSERT_TRUE(waitFor([] { return x11::XEmbedTrayPresence().isPresent(); })) << "trayer took no tray selection";

    x11::XEmbedTrayPresence presence;
    EXPECT_TRUE(presence.isSettled());
    EXPECT_TRUE(presence.isPresent());
}

// A tray that starts later is announced; one that quits is gone at the next
// question, and the next tray is announced again.
TEST_F(XEmbedTrayPresenceTest, EachTrayStartedWhileNoneRunsIsAnnounced)
{
    x11::XEmbedTrayPresence presence;
    int appeared = 0;
    QObject::connect(&presence, &TrayHostPresence::appeared, [&] { ++appeared; });
    EXPECT_TRUE(presence.isSettled());
    EXPECT_FALSE(presence.isPresent());

    startTray();
    ASSERT_TRUE(waitFor([&] { return appeared == 1; })) << "the tray's start was not seen";
    EXPECT_TRUE(presence.isPresent());

    endTray();
    // Quitting is found by asking, while a start is counted through the signal.
    EXPECT_TRUE(waitFor([&] { return !presence.isPresent(); }));
    startTray();
    // The count must reach exactly 2: one signal for each tray.
    EXPECT_TRUE(waitFor([&] { return appeared == 2; })) << "the second tray's start was not seen";
    EXPECT_TRUE(presence.isPresent());
}

} // namespace
