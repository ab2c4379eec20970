#pragma once

#include <QLoggingCategory>

// Where a copy spends its time on its way from another program to the
// history: one line per step, with the monotonic clock in microseconds (the
// clock the benchmark programs print), off unless asked for with
// QT_LOGGING_RULES="com.norvell.Pastiva.capture.debug=true". Step names and
// counts only: nothing a copy holds, not even a type's name.
Q_DECLARE_LOGGING_CATEGORY(captureTraceLog)

namespace pastiva {

// `change` tells copies apart where several are on their way at once (-1:
// none).
void traceCapture(const char *step, qint64 change = -1);

} // namespace pastiva
