// Pausing recording: timed pauses end by themselves, on the wall clock, also
// across a restart; switching recording on by any other way drops the end.
#include "core/clipboard/RecordingPause.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "support/FakeScheduler.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace std::chrono_literals;

namespace {

class RecordingPauseTest : public testing::Test {
protected:
    // The wall clock moves with the timers, and on its own where a test
    // steps it (a machine asleep, a program not running).
    QDateTime now() const { return m_start.addMSecs((m_scheduler.now() + m_stepped).count()); }
    void advance(std::chrono::milliseconds by) { m_scheduler.advance(by); }
    void step(std::chrono::milliseconds by) { m_stepped += by; }
    std::unique_ptr<RecordingPause> makePause()
    {
        return std::make_unique<RecordingPause>(m_defaults, m_scheduler, [this] { return now(); });
    }
    bool ignoring() const { return m_defaults.value(Keys::ignoreEvents); }

    QTemporaryDir m_directory;
    Defaults m_defaults{m_directory.path()};
    test::FakeScheduler m_scheduler;
    const QDateTime m_start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    std::chrono::milliseconds m_stepped{0};
};

TEST_F(RecordingPauseTest, ATimedPauseEndsByItselfAndOneUntilResumedDoesNot)
{
    const auto pause = makePause();
    int changes = 0;
    QObject::connect(pause.get(), &RecordingPause::changed, [&] { ++changes; });
    m_defaults.setValue(Keys::ignoreOnlyNextEvent, true);

    pause->pause(5min);
    EXPECT_TRUE(ignoring());
    EXPECT_FALSE(m_defaults.value(Keys::ignoreOnlyNextEvent)) << "a pause is not for the next copy only";
    EXPECT_EQ(pause->endsAt(), now().addSecs(5 * 60));
    EXPECT_EQ(changes, 1);
    advance(4min + 59s);
    EXPECT_TRUE(pause->isPaused());
    advance(1s);
    EXPECT_FALSE(pause->isPaused());
    EXPECT_EQ(pause->endsAt(), std::nullopt);
    EXPECT_EQ(m_defaults.value(Keys::ignoreEventsUntil), 0);
    EXPECT_EQ(changes, 2) << "waking to look at the clock is no change";

    pause->pause(std::nullopt);
    advance(24h * 30);
    EXPECT_TRUE(pause->isPaused());
    EXPECT_EQ(pause->endsAt(), std::nullopt);
    pause->resume();
    EXPECT_FALSE(ignoring());
}

TEST_F(RecordingPauseTest, RecordingSwitchedOnAnotherWayDropsThePendingEnd)
{
    const auto pause = makePause();
    pause->pause(1h);
    // Alt+click, the Ignore pane or `pastiva defaults write`.
    m_defaults.setValue(Keys::ignoreEvents, false);
    EXPECT_EQ(m_defaults.value(Keys::ignoreEventsUntil), 0);
    m_defaults.setValue(Keys::ignoreEvents, true);
    advance(2h);
    EXPECT_TRUE(ignoring()) << "the earlier pause's end switched a later one off";
    EXPECT_EQ(pause->endsAt(), std::nullopt);
}

TEST_F(RecordingPauseTest, ARestartKeepsAPauseThatHasNotEndedAndEndsOneThatHas)
{
    makePause()->pause(1h);
    {
        step(30min); // the program was not running meanwhile
        const auto later = makePause();
        EXPECT_TRUE(later->isPaused());
        EXPECT_EQ(later->endsAt(), now().addSecs(30 * 60));
        advance(30min);
        EXPECT_FALSE(later->isPaused());
    }
    makePause()->pause(5min);
    step(1h); // off for an hour
    EXPECT_FALSE(makePause()->isPaused());
    EXPECT_EQ(m_defaults.value(Keys::ignoreEventsUntil), 0);
}

TEST_F(RecordingPauseTest, AMachineThatSleptThroughTheEndResumesWithinAMinute)
{
    const auto pause = makePause();
    pause->pause(1h);
    step(2h); // asleep: the wall clock moved, the timers did not
    advance(1min);
    EXPECT_FALSE(pause->isPaused());
}

TEST_F(RecordingPauseTest, ADurationIsKeptWithinAMinuteAndAWeek)
{
    const auto pause = makePause();
    pause->pause(0min);
    EXPECT_EQ(pause->endsAt(), now().addSecs(60));
    pause->pause(RecordingPause::longest * 10);
    EXPECT_EQ(pause->endsAt(), now().addDays(7));
}

} // namespace
