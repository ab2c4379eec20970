/*
 * Plays short stories of passing time and clock changes on a fake clock, then measures how far
 * SteadyCalendar lags behind it. A large step forward is held back until it is undone, while a
 * step back and small drift are followed.
 */
#include "core/time/SteadyCalendar.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace std::chrono_literals;

namespace {

// How far the steady calendar is behind the clock's calendar after each story.
TEST(SteadyCalendarTest, TakesOutStepsForwardAndNothingElse)
{
    const struct {
        const char *story;
        std::vector<std::pair<std::chrono::milliseconds, std::chrono::milliseconds>> looks; // (passed, stepped)
        std::chrono::milliseconds behind;
    } cases[] = {
        {"time passes, a night suspended among it", {{1h, 0ms}, {10h, 0ms}, {1h, 0ms}}, 0ms},
        {"stepped a year forward", {{1h, 0ms}, {1h, 24h * 365}}, 24h * 365},
        {"stepped forward, then put right", {{1h, 24h * 365}, {1h, -24h * 365}}, 0ms},
        {"stepped back: left in, it deletes nothing early", {{1h, -48h}}, 0ms},
        {"drift under the tolerance", {{1h, 30s}, {1h, 30s}}, 0ms},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.story);
        test::FakeClock clock;
        SteadyCalendar calendar(clock);
        for (const auto &[passed, stepped] : c.looks) {
            clock.advance(passed);
            clock.step(stepped);
            // Reading after each pair lets the calendar meet the steps one at a time; otherwise
            // the two in "put right" would cancel out unseen.
            calendar.now();
        }
        // Positive when the calendar is earlier than the clock.
        EXPECT_EQ(calendar.now().msecsTo(clock.now()), c.behind.count());
    }
}

} // namespace
