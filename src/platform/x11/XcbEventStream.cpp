/*
 * Hands out X events one at a time, with waits bounded by a deadline. next() and waitFor() take
 * events through poll() and sleep in waitReadable() when there are none; those that waitFor() sets
 * aside go to m_kept, which next() empties first, in arrival order. After a null result, woken()
 * and broken() tell whether the wait was cut short.
 */
#include "platform/x11/XcbEventStream.h"

#include <poll.h>

namespace pastiva::x11 {

XcbEventStream::XcbEventStream(xcb_connection_t *connection, Predicate keep, int wakeDescriptor)
    : m_connection(connection)
    , m_keep(std::move(keep))
    , m_wakeDescriptor(wakeDescriptor)
{
}

XcbEvent XcbEventStream::next(Clock::time_point deadline)
{
    for (;;) {
        if (!m_kept.empty()) {
            XcbEvent event = std::move(m_kept.front());
            m_kept.pop_front();
            return event;
        }
        if (XcbEvent event{poll()})
            return event;
        if (!waitReadable(deadline))
            return nullptr;
    }
}

XcbEvent XcbEventStream::waitFor(const Predicate &match, Clock::time_point deadline, bool untilKept)
{
    for (;;) {
        // Only newly taken events are matched; those already in m_kept are not looked at again.
        XcbEvent event{poll()};
        if (!event) {
            if (!waitReadable(deadline))
                return nullptr;
            continue;
        }
        if (match(*event))
            return event;
        if (m_keep(*event)) {
            m_kept.push_back(std::move(event));
            if (untilKept)
                return nullptr;
        }
    }
}

bool XcbEventStream::woken() const
{
    if (m_wakeDescriptor < 0)
        return false;
    pollfd wake{m_wakeDescriptor, POLLIN, 0};
    return ::poll(&wake, 1, 0) > 0;
}

bool XcbEventStream::broken() const
{
    return xcb_connection_has_error(m_connection) != 0;
}

bool XcbEventStream::waitReadable(Clock::time_point deadline)
{
    for (;;) {
        if (broken() || woken())
            return false;
        // Rounded up, so 0.4 ms left still waits 1 ms instead of counting as expired.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd descriptors[2]{{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {m_wakeDescriptor, POLLIN, 0}};
        // Capped to fit poll()'s int; the loop then works out afresh what is left.
        const int timeout = left.count() > 60'000 ? 60'000 : static_cast<int>(left.count());
        const int ready = ::poll(descriptors, m_wakeDescriptor < 0 ? 1 : 2, timeout);
        // A hang-up or error also returns true, so the caller polls xcb again. A wake-up is caught
        // by woken() on the next pass.
        if (ready > 0 && (descriptors[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            return true;
    }
}

XcbEvent XcbEventStream::poll()
{
    XcbEvent event{xcb_poll_for_event(m_connection)};
    if (event && m_observer)
        m_observer(*event);
    return event;
}

void XcbEventStream::readAvailable()
{
    while (XcbEvent event{poll()}) {
        if (m_keep(*event))
            m_kept.push_back(std::move(event));
    }
}

} // namespace pastiva::x11
