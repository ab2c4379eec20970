// The tray icon's rules about its host, on the fake: made once a host is
// there and kept for good, made with the settings of that moment, and a word
// in the log when the first answer finds none. The real trays are in
// TrayTest.
#include "app/tray/StatusItem.h"

#include "platform/fake/FakeTrayHostPresence.h"
#include "support/HistoryFixture.h"

#include <QSystemTrayIcon>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

const auto noTrayLine = u"No system tray yet"_s;

QStringList logLines;

class StatusItemTest : public test::HistoryFixture {
protected:
    StatusItemTest()
    {
        logLines.clear();
        m_previousHandler = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { logLines << text; });
    }
    ~StatusItemTest() override { qInstallMessageHandler(m_previousHandler); }

    std::unique_ptr<tray::StatusItem> makeStatusItem(FakeTrayHostPresence &hosts)
    {
        return std::make_unique<tray::StatusItem>(
            *m_appState, defaults(), hosts, nullptr, m_manager->recordingPause(), tray::StatusItem::Actions{});
    }
    static qsizetype noTrayLines() { return logLines.filter(noTrayLine).size(); }

    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(StatusItemTest, MakesOneIconOnceAHostIsThereAndKeepsIt)
{
    FakeTrayHostPresence hostAtStart(true);
    const auto shownAtOnce = makeStatusItem(hostAtStart);
    ASSERT_NE(shownAtOnce->trayIcon(), nullptr);
    EXPECT_TRUE(shownAtOnce->trayIcon()->isVisible());

    FakeTrayHostPresence hosts;
    const auto item = makeStatusItem(hosts);
    EXPECT_EQ(item->trayIcon(), nullptr);
    hosts.setPresent(true);
    const auto *icon = item->trayIcon();
    ASSERT_NE(icon, nullptr);
    // Qt shows the same icon on the next host: a tray that restarts gets no second one.
    hosts.setPresent(false);
    EXPECT_EQ(item->trayIcon(), icon);
    hosts.setPresent(true);
    EXPECT_EQ(item->trayIcon(), icon);
}

TEST_F(StatusItemTest, SaysThereIsNoTrayOnlyWhenTheFirstAnswerFindsNone)
{
    const struct {
        const char *name;
        bool settledAtStart;
        bool hostInFirstAnswer;
        qsizetype lines;
    } cases[] = {
        {"answer later, a host", false, true, 0},
        {"answer later, none", false, false, 1},
        {"known at start, a host", true, true, 0},
        {"known at start, none", true, false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        FakeTrayHostPresence hosts(c.settledAtStart && c.hostInFirstAnswer, c.settledAtStart);
        const auto item = makeStatusItem(hosts);
        hosts.settle(c.hostInFirstAnswer);
        EXPECT_EQ(item->trayIcon() != nullptr, c.hostInFirstAnswer);
        EXPECT_EQ(noTrayLines(), c.lines);
        // A host that comes later ends the wait without another word.
        hosts.setPresent(true);
        EXPECT_NE(item->trayIcon(), nullptr);
        EXPECT_EQ(noTrayLines(), c.lines);
    }
}

TEST_F(StatusItemTest, AnIconMadeLateTakesTheSettingsOfThatMoment)
{
    FakeTrayHostPresence hosts;
    const auto item = makeStatusItem(hosts);
    copy("the newest copy");
    defaults().setValue(Keys::showInStatusBar, false);
    defaults().setValue(Keys::showRecentCopyInMenuBar, true);
    QCoreApplication::processEvents(); // the title follows the list once it has settled

    hosts.setPresent(true);
    ASSERT_NE(item->trayIcon(), nullptr);
    EXPECT_FALSE(item->trayIcon()->isVisible());
    EXPECT_EQ(item->trayIcon()->toolTip(), u"the newest copy"_s);
    defaults().setValue(Keys::showInStatusBar, true);
    EXPECT_TRUE(item->trayIcon()->isVisible());
}

} // namespace
