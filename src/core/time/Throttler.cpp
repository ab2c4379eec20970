/*
 * Holds at most one waiting block and its token: each throttle() drops both and starts the delay
 * afresh.
 */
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
    // The scheduled lambda uses this, so it must not outlive the object.
    cancel();
}

void Throttler::throttle(std::function<void()> block)
{
    cancel();
    m_block = std::move(block);
    // 0.25 becomes 250 ms; a negative delay becomes 0.
    const auto delay = std::chrono::milliseconds(std::lround(std::max(0.0, m_minimumDelay) * 1000));
    m_workItem = m_scheduler.schedule(delay, [this] {
        // This token has just run, so flush() has nothing left to cancel.
        m_workItem = 0;
        flush();
    });
}

void Throttler::cancel()
{
    m_scheduler.cancel(std::exchange(m_workItem, 0));
    m_block = nullptr;
}

void Throttler::flush()
{
    if (!m_block)
        return;
    m_scheduler.cancel(std::exchange(m_workItem, 0));
    // The block may throttle again: take it out before it runs.
    const auto block = std::exchange(m_block, nullptr);
    block();
}

} // namespace pastiva
