#include "core/history/HistoryExpiry.h"

#include "core/history/History.h"
#include "core/logging/Logging.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

namespace pastiva {

HistoryExpiry::HistoryExpiry(
    History &history, Defaults &defaults, Scheduler &scheduler, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_history(history)
    , m_defaults(defaults)
    , m_scheduler(scheduler)
    , m_calendar(clock)
{
}

HistoryExpiry::~HistoryExpiry()
{
    m_scheduler.cancel(m_next);
}

void HistoryExpiry::start()
{
    apply();
    scheduleNext();
    m_defaults.observe(Keys::forgetAfterDays, this, [this](int) { apply(); });
}

void HistoryExpiry::scheduleNext()
{
    m_next = m_scheduler.schedule(interval, [this] {
        apply();
        scheduleNext();
    });
}

qsizetype HistoryExpiry::apply()
{
    // Asked every time, so that the calendar's steps between passes are seen.
    const QDateTime now = m_calendar.now();
    const int days = m_defaults.value(Keys::forgetAfterDays);
    if (days <= 0)
        return 0;
    const QDateTime oldest = now.addDays(-days);
    const auto forgotten
        = m_history.removeUnpinned([&oldest](const HistoryItem &item) { return item.lastCopiedAt() < oldest; });
    if (forgotten > 0)
        qCInfo(pastivaLog) << "Forgot" << forgotten << "items not copied for" << days << "days";
    return forgotten;
}

} // namespace pastiva
