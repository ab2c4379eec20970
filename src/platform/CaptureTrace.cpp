/*
 * Logs capture steps with a steady-clock time, under a category whose debug output is off by
 * default.
 */
#include "platform/CaptureTrace.h"

#include <chrono>

Q_LOGGING_CATEGORY(captureTraceLog, "com.norvell.Pastiva.capture", QtInfoMsg)

namespace pastiva {

void traceCapture(const char *step, qint64 change)
{
    // Leaves before the clock is read, so a disabled trace costs little.
    if (!captureTraceLog().isDebugEnabled())
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    qCDebug(captureTraceLog).noquote().nospace()
        << std::chrono::duration_cast<std::chrono::microseconds>(now).count() << ' ' << step << ' ' << change;
}

} // namespace pastiva
