// The update check: what the feed's answer makes the user see, with a feed
// and a notification server in memory.
#include "core/updates/SoftwareUpdater.h"

#include "core/i18n/Translations.h"
#include "platform/fake/FakeNotificationService.h"
#include "platform/fake/FakeUpdateFeed.h"
#include "support/FakeScheduler.h"
#include "support/QtPrinting.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// The .invalid domain is reserved and never resolves, so the address cannot lead to a real server.
const QUrl feedAddress(u"https://updates.invalid/pastiva.json"_s);

// Members are destroyed in reverse order, so the updater goes before the feed, the notifications
// and the scheduler it was given.
class SoftwareUpdaterTest : public testing::Test {
protected:
    // The tests compare whole sentences, so the translations are installed before the first of
    // them runs.
    static void SetUpTestSuite() { installTranslations(); }

    // Makes a new updater that takes 1.4.0 as the installed version. It replaces the one before,
    // so a reference from an earlier call must not be used after another call.
    SoftwareUpdater &updater(const QUrl &address = feedAddress)
    {
        m_updater
            = std::make_unique<SoftwareUpdater>(address, QVersionNumber(1, 4, 0), m_feed, m_notifications, m_scheduler);
        return *m_updater;
    }
    // The bodies of the notifications shown since the last look, once every
    // answer has arrived: the feed's, then the notification server's, each
    // posted to the event loop.
    QStringList told()
    {
        // Handling one answer may post the next event, so the queue is emptied more than once.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents();
        QStringList bodies;
        const auto &delivered = m_notifications.delivered();
        for (auto i = m_seen; i < delivered.size(); ++i)
            bodies << delivered.at(i).body;
        // Moving the mark on makes the next call return just what was shown after this one.
        m_seen = delivered.size();
        return bodies;
    }

    FakeUpdateFeed m_feed;
    FakeNotificationService m_notifications;
    test::FakeScheduler m_scheduler;
    std::unique_ptr<SoftwareUpdater> m_updater;
    // Index in the delivered list of the first notification not yet returned by told().
    qsizetype m_seen = 0;
};

TEST_F(SoftwareUpdaterTest, ACheckSaysWhatTheFeedAnswered)
{
    // Versions compare number by number: 1.10.0 is newer than 1.4.0, though as text it would sort
    // before it. For an equal or older version the message names the installed one, 1.4.0, not the
    // one in the feed.
    const struct {
        UpdateFeed::Result answer;
        QString told;
    } cases[] = {
        {{R"({"version": "1.10.0", "url": "https://pastiva.invalid/1.10"})", {}},
            u"Pastiva 1.10.0 is available (you have 1.4.0): https://pastiva.invalid/1.10"_s},
        {{R"({"version": "1.4", "url": "https://pastiva.invalid/1.4"})", {}}, u"Pastiva 1.4.0 is up to date."_s},
        {{R"({"version": "1.3.9", "url": "https://pastiva.invalid/1.3.9"})", {}}, u"Pastiva 1.4.0 is up to date."_s},
        // Only a web page over HTTPS is offered for opening.
        {{R"({"version": "2.0", "url": "file:///etc/passwd"})", {}},
            u"Cannot check for updates: the update feed is not understood."_s},
        {{"<html>Moved</html>", {}}, u"Cannot check for updates: the update feed is not understood."_s},
        {{{}, u"Host updates.invalid not found"_s}, u"Cannot check for updates: Host updates.invalid not found"_s},
    };
    for (const auto &c : cases) {
        m_feed.setResult(c.answer);
        // Each case gets a fresh updater, so no check is left over from the case before; the feed
        // is shared and keeps counting.
        updater().checkForUpdates();
        EXPECT_EQ(told(), QStringList{c.told}) << c.answer.body.toStdString();
    }
    // One fetch for each of the six cases, the failed ones included.
    EXPECT_EQ(m_feed.fetched().size(), 6);
    EXPECT_EQ(m_feed.fetched().constFirst(), feedAddress);
}

TEST_F(SoftwareUpdaterTest, WithoutAFeedNothingIsCheckedOrSaid)
{
    // An empty address stands for no feed; both a request by hand and the automatic checks must
    // then do nothing.
    auto &withoutFeed = updater(QUrl());
    withoutFeed.checkForUpdates();
    withoutFeed.setAutomaticallyChecksForUpdates(true);
    m_scheduler.advance(SoftwareUpdater::automaticCheckInterval * 3);
    EXPECT_TRUE(told().isEmpty());
    EXPECT_TRUE(m_feed.fetched().isEmpty());
}

TEST_F(SoftwareUpdaterTest, AutomaticChecksRunDailyAndSpeakOnlyOfAnUpdate)
{
    auto &checker = updater();
    EXPECT_FALSE(checker.automaticallyChecksForUpdates());
    checker.setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(checker.automaticallyChecksForUpdates());

    // One interval passes for each of three answers: an error, the same version and a newer one.
    // Just the last may be shown.
    m_feed.setResult({{}, u"Network unreachable"_s});
    m_scheduler.advance(SoftwareUpdater::automaticCheckInterval);
    EXPECT_TRUE(told().isEmpty()) << "a failed automatic check is only logged";
    m_feed.setResult({R"({"version": "1.4.0", "url": "https://pastiva.invalid/"})", {}});
    m_scheduler.advance(SoftwareUpdater::automaticCheckInterval);
    EXPECT_TRUE(told().isEmpty());
    m_feed.setResult({R"({"version": "1.5.0", "url": "https://pastiva.invalid/"})", {}});
    m_scheduler.advance(SoftwareUpdater::automaticCheckInterval);
    EXPECT_EQ(told().size(), 1);
    // The silent checks did fetch: three intervals, three requests.
    EXPECT_EQ(m_feed.fetched().size(), 3);
    checker.setAutomaticallyChecksForUpdates(false);
    m_scheduler.advance(SoftwareUpdater::automaticCheckInterval * 2);
    // Two more intervals after switching off leave the count at three.
    EXPECT_EQ(m_feed.fetched().size(), 3);
}

TEST_F(SoftwareUpdaterTest, ARequestWhileACheckRunsJoinsIt)
{
    m_feed.setResult({R"({"version": "1.4.0", "url": "https://pastiva.invalid/"})", {}});
    auto &checker = updater();
    checker.checkForUpdates();
    // The first answer is still waiting in the event loop, so this second request must add neither
    // a fetch nor a notification.
    checker.checkForUpdates();
    EXPECT_EQ(told().size(), 1);
    EXPECT_EQ(m_feed.fetched().size(), 1);
    // An updater gone before the answer: the answer is dropped.
    checker.checkForUpdates();
    // The answer is still on its way here, and told() then delivers it with no updater left. The
    // reference taken above dangles from this line on.
    m_updater.reset();
    EXPECT_TRUE(told().isEmpty());
}

} // namespace
