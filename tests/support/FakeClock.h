#pragma once

#include "core/time/Clock.h"

namespace pastiva::test {

// Both clocks at the test's command: advance() lets time pass, step() moves
// the calendar alone, as a user or the time service would.
class FakeClock final : public Clock {
public:
    QDateTime now() const override { return m_now; }
    std::chrono::milliseconds sinceBoot() const override { return m_sinceBoot; }

    void advance(std::chrono::milliseconds duration)
    {
        m_now = m_now.addMSecs(duration.count());
        m_sinceBoot += duration;
    }
    void step(std::chrono::milliseconds by) { m_now = m_now.addMSecs(by.count()); }

private:
    QDateTime m_now = QDateTime::currentDateTimeUtc();
    std::chrono::milliseconds m_sinceBoot{1'000'000};
};

} // namespace pastiva::test
