#pragma once

#include "platform/TargetTranslation.h"
#include "platform/x11/X11Atoms.h"
#include "platform/x11/XcbEventStream.h"

#include <QList>

#include <xcb/xcb.h>

#include <chrono>
#include <functional>
#include <optional>

namespace pastiva::x11 {

// Reads one copy from the selection's owner: its TARGETS, then the data of the
// targets worth keeping, with INCR for large data. The targets are asked for
// together, each into a property of its own, so the owner answers them one
// after the other without waiting for us in between; a target the owner
// refuses is followed by its next candidate. Every answer of the owner must
// come within the step timeout after the one before, and the whole copy within
// the copy timeout, so an owner that hangs or trickles costs us a bounded
// time; a target that misses its time, or arrives as something other than
// data, is left out and the rest is kept. A change of the selection ends the
// read at once.
class SelectionReader final {
public:
    enum class Outcome {
        read,
        refused, // the owner would not even list its targets
        timedOut, // nothing arrived in time
        superseded, // the clipboard changed while being read: answers may mix two copies
        stopped,
    };
    struct Result {
        Outcome outcome = Outcome::stopped;
        QList<TargetAnswer> answers;
        int lateTargets = 0; // left out: not answered in time
        int wrongTargets = 0; // left out: answered with a property that is no data
        int excessTargets = 0; // left out: beyond the most a copy keeps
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
    // `meanwhile` runs once the owner has been asked for its targets, before
    // its answer is awaited: work done there does not hold up the owner, and
    // is done before any data is asked for.
    Result read(xcb_timestamp_t time, const std::function<void()> &meanwhile = {});

private:
    using Clock = XcbEventStream::Clock;
    struct Conversion {
        Outcome outcome = Outcome::read;
        QByteArray type;
        std::optional<QByteArray> data; // none: refused
        bool wrongType = false; // answered, but not with data
    };
    struct Property {
        QByteArray value;
        xcb_atom_t type = XCB_ATOM_NONE;
        uint8_t format = 0;
    };

    void request(xcb_atom_t target, xcb_atom_t property, xcb_timestamp_t time);
    Conversion answer(xcb_atom_t target, xcb_atom_t property, Clock::time_point copyDeadline);
    // Keeps an answer of the owner to one of our requests until it is taken.
    bool keepAnswer(const xcb_generic_event_t &event);
    Conversion waitOutcome();
    bool isData(const Property &property) const;
    Conversion receiveIncrementally(xcb_atom_t property, Clock::time_point copyDeadline, qsizetype size);
    static qsizetype announcedSize(const Property &incr);
    Result fail(Outcome outcome);
    Clock::time_point stepDeadline(Clock::time_point copyDeadline) const;
    // The property; it is deleted after reading.
    std::optional<Property> takeProperty(xcb_atom_t property);
    // The properties of the first `count` data requests of a copy.
    QList<xcb_atom_t> dataProperties(qsizetype count);
    // The names of the listed targets, as far as a copy could keep them;
    // `unnamed` counts the rest.
    QList<QByteArray> targetNames(const QByteArray &atomList, int *unnamed);
    void createWindow();

    xcb_connection_t *m_connection;
    X11Atoms &m_atoms;
    XcbEventStream &m_events;
    xcb_atom_t m_selection;
    Timeouts m_timeouts;
    xcb_atom_t m_property; // the targets'
    xcb_window_t m_window = XCB_WINDOW_NONE;
    // The owner's answers to this copy's requests, as they came (a later
    // request's may come first), until they are taken.
    struct Answer {
        xcb_selection_notify_event_t notify;
        bool afterChange; // a change of the selection came before it
    };
    QList<Answer> m_answers;
};

} // namespace pastiva::x11
