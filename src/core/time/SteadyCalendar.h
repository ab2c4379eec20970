#pragma once

#include "core/time/Clock.h"

#include <QDateTime>

#include <chrono>

namespace pastiva {

// The calendar's time with the steps of its clock taken out, as far as this
// program has watched time pass, for rules that delete what is old. The time
// since boot (through suspend) says how much time really passed between two
// looks; where the calendar moved further ahead than that (a wrong time from
// the network, a typo in the clock settings), the difference is taken out,
// so that nothing looks older than it is. A step back is left in: things
// then look younger than they are, which deletes nothing early, and the
// correction forward of an earlier step forward takes it out again.
// A step while the program was not running cannot be told from time that
// passed.
class SteadyCalendar final {
public:
    // Differences smaller than this are the two clocks' drift and rounding.
    static constexpr std::chrono::minutes tolerance{1};

    explicit SteadyCalendar(const Clock &clock);

    // Looks at both clocks again and answers the calendar's time without its
    // steps forward.
    QDateTime now();

private:
    const Clock &m_clock;
    QDateTime m_lastCalendar;
    std::chrono::milliseconds m_lastBoot{};
    std::chrono::milliseconds m_ahead{0}; // how far the calendar was stepped forward
};

} // namespace pastiva
