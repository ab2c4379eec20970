/*
 * Checks that a burst of requests runs just its last block, that cancelling drops a waiting block
 * and that a block may change the delay. A fake scheduler makes the timing exact; the last test
 * uses the real event loop.
 */
#include "core/time/Throttler.h"

#include "support/FakeScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace std::chrono_literals;

TEST(ThrottlerTest, RunsOnlyTheLastOfABurstAFullDelayAfterIt)
{
    test::FakeScheduler clock;
    Throttler throttler(0.2, clock);
    QStringList ran;
    throttler.throttle([&] { ran << QStringLiteral("a"); });
    clock.advance(150ms);
    throttler.throttle([&] { ran << QStringLiteral("ab"); });
    clock.advance(150ms);
    throttler.throttle([&] { ran << QStringLiteral("abc"); });
    // The requests came at 0, 150 and 300 ms and the delay is 0.2 s, so the last is due at 500;
    // this stops at 499.
    clock.advance(199ms);
    EXPECT_TRUE(ran.isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(ran, QStringList{QStringLiteral("abc")});

    throttler.throttle([&] { ran << QStringLiteral("cancelled"); });
    throttler.cancel();
    clock.advance(1s);
    EXPECT_EQ(ran.size(), 1);

    // A block may change the delay for the next one (the preview does).
    throttler.throttle([&] { throttler.setMinimumDelay(0.05); });
    clock.advance(200ms);
    throttler.throttle([&] { ran << QStringLiteral("fast"); });
    clock.advance(50ms);
    EXPECT_EQ(ran.last(), QStringLiteral("fast"));
}

TEST(ThrottlerTest, RunsOnTheMainEventLoop)
{
    Throttler throttler(0.01);
    int runs = 0;
    throttler.throttle([&] { ++runs; });
    throttler.throttle([&] { ++runs; });
    QElapsedTimer timer;
    timer.start();
    // The time limit turns a block that never runs into a failure instead of a hang.
    while (runs == 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // One more pass gives a wrongly kept first block the chance to run and be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}
