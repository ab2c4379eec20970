/*
 * Logs named start-up steps with a monotonic time; the category starts at info level, so mark
 * returns before reading the clock unless debug output is enabled.
 */
#include "app/StartupTrace.h"

#include <ctime>

Q_LOGGING_CATEGORY(startupLog, "com.norvell.Pastiva.startup", QtInfoMsg)

namespace pastiva::StartupTrace {

void mark(const char *step)
{
    if (!startupLog().isDebugEnabled())
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double milliseconds = double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
    qCDebug(startupLog, "%.3f %s", milliseconds, step);
}

} // namespace pastiva::StartupTrace
