#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace pastiva::test {

// Runs the event loop until `condition` holds, at most `milliseconds`; answers
// whether it came to hold. For what another process or thread makes true.
template <typename Condition> bool waitFor(Condition condition, int milliseconds = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace pastiva::test
