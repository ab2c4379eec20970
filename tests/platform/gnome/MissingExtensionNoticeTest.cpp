/*
 * Starts the link to GNOME Shell twice on a private bus where the Shell's name is owned but the
 * extension does not answer, and counts the notifications. Both rounds share one state path and
 * one notification service, so the single delivery at the end shows that the second start stayed
 * quiet.
 */
#include "platform/gnome/MissingExtensionNotice.h"

#include "platform/fake/FakeNotificationService.h"
#include "platform/gnome/ShellExtension.h"
#include "support/PrivateBus.h"
#include "support/QtPrinting.h"
#include "support/Wait.h"

#include <QDBusConnection>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace pastiva::gnome;
using namespace std::chrono_literals;
using pastiva::test::waitFor;

TEST(MissingExtensionNoticeTest, TellsOnceWhenTheShellRunsWithoutTheExtension)
{
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    // GNOME Shell with no object of the extension on its connection.
    auto shell = bus.connect();
    ASSERT_TRUE(shell.registerService(ShellExtension::shellService()));
    const QTemporaryDir state;
    FakeNotificationService notifications;

    for (int start = 0; start < 2; ++start) {
        ShellExtension link(bus.connect());
        // The link and the notice are new in each round, as after a restart; the state path is the
        // same. The notice has to outlive the wait at the end of the round, which is far longer
        // than the 10 ms given here, or it could not tell in time.
        const MissingExtensionNotice notice(link, notifications, state.path() + QStringLiteral("/Pastiva"), 10ms);
        ASSERT_TRUE(link.start());
        ASSERT_TRUE(waitFor([&] { return link.state() == ShellExtension::State::missing; }));
        // Given time to tell; the second start tells the log alone.
        QTest::qWait(200);
    }
    ASSERT_EQ(notifications.delivered().size(), 1);
    EXPECT_TRUE(
        notifications.delivered().front().body.contains(QStringLiteral("gnome-extensions enable pastiva@norvell.com")))
        << notifications.delivered().front().body.toStdString();
}
