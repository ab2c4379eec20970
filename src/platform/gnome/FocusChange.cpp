/*
 * Finds the focus change in force at a given moment and reads the clock those moments are measured
 * on.
 */
#include "platform/gnome/FocusChange.h"

#include <chrono>

namespace pastiva::gnome {

std::optional<FocusChange> frontAt(const QList<FocusChange> &changes, qint64 moment, quint32 ownPid)
{
    auto it = changes.crbegin();
    while (it != changes.crend() && it->moment > moment)
        ++it;
    // Steps back over a whole run of our own entries: with pids 5, 9, 9 and ownPid 9 the result is
    // 5. An ownPid of 0 skips nothing.
    while (it != changes.crend() && ownPid != 0 && it->pid == ownPid)
        ++it;
    if (it == changes.crend())
        return std::nullopt;
    return *it;
}

qint64 monotonicMicroseconds()
{
    // steady_clock is CLOCK_MONOTONIC, the clock of GLib's monotonic time.
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace pastiva::gnome
