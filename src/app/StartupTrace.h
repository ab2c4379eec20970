#pragma once

#include <QLoggingCategory>

// Where start-up spends its time: with QT_LOGGING_RULES="com.norvell.Pastiva.startup.debug=true"
// each step logs the monotonic clock (CLOCK_MONOTONIC, in milliseconds) as it
// ends, so a script that noted the clock when it launched the program can
// tell how long each step took. Off by default.
Q_DECLARE_LOGGING_CATEGORY(startupLog)

namespace pastiva::StartupTrace {

void mark(const char *step);

} // namespace pastiva::StartupTrace
