#include "core/time/Clock.h"

#include <time.h>

namespace pastiva {

namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }

    std::chrono::milliseconds sinceBoot() const override
    {
        // CLOCK_BOOTTIME, unlike CLOCK_MONOTONIC, counts the time suspended:
        // a night with the lid closed is time that passed.
        timespec time{};
        clock_gettime(CLOCK_BOOTTIME, &time);
        return std::chrono::seconds(time.tv_sec) + std::chrono::milliseconds(time.tv_nsec / 1'000'000);
    }
};

} // namespace

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}

} // namespace pastiva
