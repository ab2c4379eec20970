#pragma once

#include "core/time/Scheduler.h"

#include <functional>

namespace pastiva {

// Runs a block `minimumDelay` seconds after the last call: of a burst of calls
// only the last block runs.
class Throttler final {
public:
    explicit Throttler(double minimumDelay, Scheduler &scheduler = Scheduler::main());
    ~Throttler();
    Throttler(const Throttler &) = delete;
    Throttler &operator=(const Throttler &) = delete;

    double minimumDelay() const { return m_minimumDelay; }
    void setMinimumDelay(double seconds) { m_minimumDelay = seconds; }

    void throttle(std::function<void()> block);
    void cancel();
    // Runs the waiting block now, if one waits.
    void flush();

private:
    double m_minimumDelay;
    Scheduler &m_scheduler;
    Scheduler::Token m_workItem = 0;
    std::function<void()> m_block;
};

} // namespace pastiva
