#pragma once

#include "platform/x11/TargetTranslation.h"
#include "platform/x11/X11Atoms.h"
#include "platform/x11/XcbEventStream.h"

#include <QList>

#include <xcb/xcb.h>

#include <chrono>
#include <optional>

namespace pastiva::x11 {

// Reads one copy whole from the selection's owner: its TARGETS, then the data
// of the targets worth keeping, with INCR for large data. Every answer of the
// owner must come within the step timeout, and the whole copy within the
// copy timeout, so an owner that hangs or trickles costs us a bounded time.
class SelectionReader final {
public:
    enum class Outcome {
        read,
        refused, // the owner would not even list its targets
        timedOut,
        superseded, // the clipboard changed while being read: answers may mix two copies
        stopped,
    };
    struct Result {
        Outcome outcome = Outcome::stopped;
        QList<TargetAnswer> answers;
    };
    struct Timeouts {
        std::chrono::milliseconds step{2000};
        std::chrono::milliseconds copy{30000};
    };

    SelectionReader(
        xcb_connection_t *connection, X11Atoms &atoms, XcbEventStream &events, xcb_atom_t selection, Timeouts timeouts);
    ~SelectionReader();
    SelectionReader(const SelectionReader &) = delete;
    SelectionReader &operator=(const SelectionReader &) = delete;

    // `time` is the time of the change being read; an owner that took the
    // selection later refuses it rather than answering for its own copy.
    Result read(xcb_timestamp_t time);

private:
    using Clock = XcbEventStream::Clock;
    struct Conversion {
        Outcome outcome = Outcome::read;
        QByteArray type;
        std::optional<QByteArray> data; // none: refused
    };

    Conversion convert(xcb_atom_t target, xcb_timestamp_t time, Clock::time_point copyDeadline);
    Conversion receiveIncrementally(Clock::time_point copyDeadline);
    Result fail(Outcome outcome);
    Clock::time_point stepDeadline(Clock::time_point copyDeadline) const;
    // The property's value and type; the property is deleted after reading.
    std::optional<std::pair<QByteArray, xcb_atom_t>> takeProperty();
    QList<QByteArray> targetNames(const QByteArray &atomList);
    void createWindow();

    xcb_connection_t *m_connection;
    X11Atoms &m_atoms;
    XcbEventStream &m_events;
    xcb_atom_t m_selection;
    Timeouts m_timeouts;
    xcb_atom_t m_property;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

} // namespace pastiva::x11
