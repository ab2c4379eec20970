#pragma once

#include "core/time/Scheduler.h"
#include "core/time/SteadyCalendar.h"

#include <QObject>

#include <chrono>

namespace pastiva {

class Clock;
class Defaults;
class History;

// Forgets unpinned items not copied for the `forgetAfterDays` setting's
// number of days (0: never): once at start, every hour after, and at once
// when the setting changes. Pins never expire. Ages are read on a
// SteadyCalendar, so a clock stepped forward deletes nothing.
class HistoryExpiry final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryExpiry)

public:
    static constexpr std::chrono::hours interval{1};

    HistoryExpiry(
        History &history, Defaults &defaults, Scheduler &scheduler, const Clock &clock, QObject *parent = nullptr);
    ~HistoryExpiry() override;

    // The pass at start, and the hourly ones after it.
    void start();
    // Forgets what is too old now; answers how many items went.
    qsizetype apply();

private:
    void scheduleNext();

    History &m_history;
    Defaults &m_defaults;
    Scheduler &m_scheduler;
    SteadyCalendar m_calendar;
    Scheduler::Token m_next = 0;
};

} // namespace pastiva
