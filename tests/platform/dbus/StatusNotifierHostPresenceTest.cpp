// A StatusNotifierItem host as a desktop panel's watcher tells it: the
// sni_watcher helper on a private session bus.
#include "platform/dbus/StatusNotifierHostPresence.h"

#include "support/PrivateBus.h"
#include "support/Wait.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace {

class StatusNotifierHostPresenceTest : public testing::Test {
protected:
    ~StatusNotifierHostPresenceTest() override { endWatcher(); }

    void SetUp() override { ASSERT_FALSE(m_bus.address().isEmpty()) << "dbus-daemon did not start"; }

    void startWatcher()
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_bus.address());
        m_watcher.setProcessEnvironment(environment);
        test::endWithTheTest(m_watcher);
        m_watcher.start(QStringLiteral(PASTIVA_TEST_HELPERS "/sni_watcher"), {});
        ASSERT_TRUE(m_watcher.waitForReadyRead(15000)) << "the watcher did not start";
    }
    void endWatcher()
    {
        if (m_watcher.state() == QProcess::NotRunning)
            return;
        m_watcher.terminate();
        m_watcher.waitForFinished(15000);
    }

    test::PrivateBus m_bus;
    QDBusConnection m_connection = m_bus.connect();
    QProcess m_watcher;
};

TEST_F(StatusNotifierHostPresenceTest, AWatcherRunningBeforeIsPresentAtTheFirstAnswer)
{
    startWatcher();
    dbus::StatusNotifierHostPresence presence(m_connection);
    // Start-up does not wait for the bus.
    EXPECT_FALSE(presence.isSettled());
    QStringList told;
    QObject::connect(&presence, &TrayHostPresence::appeared, [&] { told << u"appeared"_s; });
    QObject::connect(&presence, &TrayHostPresence::settled, [&] { told << u"settled"_s; });

    ASSERT_TRUE(waitFor([&] { return presence.isSettled(); }));
    EXPECT_TRUE(presence.isPresent());
    // In this order, so that whoever waits for the first answer sees the host.
    EXPECT_EQ(told, (QStringList{u"appeared"_s, u"settled"_s}));
}

// A watcher that starts later is announced; once it quits there is no host,
// and the next watcher is announced again (a panel that restarts).
TEST_F(StatusNotifierHostPresenceTest, EachWatcherStartedWhileNoneRunsIsAnnounced)
{
    dbus::StatusNotifierHostPresence presence(m_connection);
    int appeared = 0;
    QObject::connect(&presence, &TrayHostPresence::appeared, [&] { ++appeared; });
    ASSERT_TRUE(waitFor([&] { return presence.isSettled(); }));
    EXPECT_FALSE(presence.isPresent());
    EXPECT_EQ(appeared, 0);

    startWatcher();
    ASSERT_TRUE(waitFor([&] { return appeared == 1; })) << "the watcher's start was not seen";
    EXPECT_TRUE(presence.isPresent());

    endWatcher();
    EXPECT_TRUE(waitFor([&] { return !presence.isPresent(); }));
    startWatcher();
    EXPECT_TRUE(waitFor([&] { return appeared == 2; })) << "the second watcher's start was not seen";
    EXPECT_TRUE(presence.isPresent());
}

} // namespace
