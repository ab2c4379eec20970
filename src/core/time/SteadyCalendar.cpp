/*
 * Compares how far the calendar and the boot clock moved between two calls of now() and carries
 * the surplus over as an offset.
 */
#include "core/time/SteadyCalendar.h"

#include <algorithm>
#include <cstdlib>

namespace pastiva {

SteadyCalendar::SteadyCalendar(const Clock &clock)
    : m_clock(clock)
    , m_lastCalendar(clock.now())
    , m_lastBoot(clock.sinceBoot())
{
}

QDateTime SteadyCalendar::now()
{
    const QDateTime calendar = m_clock.now();
    const auto boot = m_clock.sinceBoot();
    const std::chrono::milliseconds calendarPassed{m_lastCalendar.msecsTo(calendar)};
    const auto step = calendarPassed - (boot - m_lastBoot);
    // With 1 minute gone since boot but 121 on the calendar, step is 120 minutes and now() answers
    // two hours below the calendar.
    if (step > tolerance || step < -tolerance)
        m_ahead = std::max(m_ahead + step, std::chrono::milliseconds(0));
    m_lastCalendar = calendar;
    m_lastBoot = boot;
    return calendar.addMSecs(-m_ahead.count());
}

} // namespace pastiva
