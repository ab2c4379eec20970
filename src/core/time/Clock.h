#pragma once

#include <QDateTime>

#include <chrono>

namespace pastiva {

// The two clocks a rule about age needs: the calendar's, which the user or
// the time service may step either way, and the time since boot, which runs
// on through suspend and is never stepped. Tests steer both.
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0; // UTC
    virtual std::chrono::milliseconds sinceBoot() const = 0;

    // The system's clocks.
    static Clock &system();
};

} // namespace pastiva
