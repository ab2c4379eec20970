#pragma once

#include "platform/x11/XcbReply.h"

#include <xcb/xcb.h>

#include <chrono>
#include <deque>
#include <functional>

namespace pastiva::x11 {

// The events of one connection, with waits that end at a deadline: xcb itself
// waits for an event for ever, and an owner that never answers must not hold
// us up. Events that arrive while waiting for a particular one are set aside
// for next() when `keep` says so, and dropped otherwise. Every event is shown
// to the observer, if one is set, as it is taken off the connection: in the
// server's order, whether it is waited for, kept or dropped. A wake-up
// descriptor (readable to stop) ends every wait early. One thread only.
class XcbEventStream final {
public:
    using Clock = std::chrono::steady_clock;
    using Predicate = std::function<bool(const xcb_generic_event_t &)>;

    using Observer = std::function<void(const xcb_generic_event_t &)>;

    XcbEventStream(xcb_connection_t *connection, Predicate keep, int wakeDescriptor = -1);

    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // The next event, set-aside ones first; none at the deadline, when woken or
    // when the connection broke.
    XcbEvent next(Clock::time_point deadline);
    // The first event that `match` accepts. With `untilKept`, the wait also
    // ends (with none) once an event is set aside: the caller's wait is moot.
    XcbEvent waitFor(const Predicate &match, Clock::time_point deadline, bool untilKept = false);
    // Whether a kept event came before the events handed out so far.
    bool hasKept() const { return !m_kept.empty(); }
    // Takes in what the server has sent so far.
    void readAvailable();

    bool woken() const;
    bool broken() const;

private:
    bool waitReadable(Clock::time_point deadline);
    XcbEvent poll();

    xcb_connection_t *m_connection;
    Predicate m_keep;
    Observer m_observer;
    int m_wakeDescriptor;
    std::deque<XcbEvent> m_kept;
};

} // namespace pastiva::x11
