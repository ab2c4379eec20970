#include "core/time/Throttler.h"

#include <cmath>
#include <utility>

namespace pastiva {

Throttler::Throttler(double minimumDelay, Scheduler &scheduler)
    : m_minimumDelay(minimumDelay)
    , m_scheduler(scheduler)
{
}

Throttler::~Throttler()
{
    cancel();
}

void Throttler::throttle(std::function<void()> block)
{
    cancel();
    const auto delay = std::chrono::milliseconds(std::lround(std::max(0.0, m_minimumDelay) * 1000));
    m_workItem = m_scheduler.schedule(delay, [this, block = std::move(block)] {
        m_workItem = 0;
        block();
    });
}

void Throttler::cancel()
{
    m_scheduler.cancel(std::exchange(m_workItem, 0));
}

} // namespace pastiva
