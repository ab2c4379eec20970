/*
 * Runs a thread that waits for XFixes selection events on a private connection and turns each one
 * into a signal. run() takes events from m_events, handle() decides from the old and new owner
 * what happened, and read() has m_reader fetch the copy. The constructor sets up everything in the
 * creating thread before the loop starts, and m_reader doubles as the sign that this succeeded.
 * m_owner carries the last known owner from one event to the next, so events must be handled in
 * the order they arrive. An eventfd wakes the thread for stop(), which the destructor calls before
 * it takes anything apart.
 */
#include "platform/x11/ClipboardWatcher.h"

#include "platform/CaptureTrace.h"
#include "platform/ShortTurns.h"
#include "platform/x11/ClipboardLog.h"
#include "platform/x11/FrontApplicationFollower.h"
#include "platform/x11/X11Atoms.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/XcbEventStream.h"

#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xfixes.h>

namespace pastiva::x11 {

namespace {

// The version query is more than a check: XFixes expects a client to negotiate a version before
// its other requests. Returns false if the extension is absent or the query gets no reply.
bool startXfixes(xcb_connection_t *connection, xcb_atom_t selection)
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!extension || !extension->present)
        return false;
    XcbReply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
    if (!version)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_xfixes_select_selection_input(connection, root, selection,
        XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);
    return true;
}

// A round trip to the server; a failed request reads the same as a selection without an owner.
xcb_window_t selectionOwner(xcb_connection_t *connection, xcb_atom_t selection)
{
    XcbReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

const char *reason(SelectionReader::Outcome outcome)
{
    switch (outcome) {
    case SelectionReader::Outcome::refused:
        return "its owner did not list what it holds";
    case SelectionReader::Outcome::timedOut:
        return "its owner did not answer in time";
    default:
        return "";
    }
}

// One line per copy for each kind of loss, with counts only: type names can
// say what a copy holds.
void logLeftOut(const SelectionReader::Result &result)
{
    if (result.excessTargets > 0)
        qCWarning(x11ClipboardLog).nospace() << "Left out " << result.excessTargets << " types of a clipboard change "
                                             << "beyond the " << PasteboardCapture::maximumTypes << " kept";
    if (result.lateTargets > 0)
        qCWarning(x11ClipboardLog).nospace()
            << "Left out " << result.lateTargets << " types of a clipboard change that did not arrive in time";
    if (result.wrongTargets > 0)
        qCWarning(x11ClipboardLog).nospace()
            << "Left out " << result.wrongTargets << " types of a clipboard change that did not arrive as data";
}

} // namespace

// Each early return leaves m_reader null, so isConnected() is false and run() ends at once.
ClipboardWatcher::ClipboardWatcher(
    Front frontApplication, xcb_window_t ownWindow, SelectionReader::Timeouts timeouts, QObject *parent)
    : QThread(parent)
    , m_frontApplication(std::holds_alternative<const FrontApplication *>(frontApplication)
              ? std::get<const FrontApplication *>(frontApplication)
              : nullptr)
    , m_ownWindow(ownWindow)
    , m_connection(connectToDisplay(nullptr, nullptr))
    , m_wakeDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (xcb_connection_has_error(m_connection) != 0 || m_wakeDescriptor < 0)
        return;
    m_atoms = std::make_unique<X11Atoms>(m_connection);
    const uint8_t firstEvent = xcb_get_extension_data(m_connection, &xcb_xfixes_id)->first_event;
    if (!startXfixes(m_connection, m_atoms->clipboard)) {
        qCWarning(x11ClipboardLog) << "The X server cannot report clipboard changes (no XFixes)";
        return;
    }
    m_firstXfixesEvent = firstEvent;
    // Only changes are kept while a read waits for its answers: they tell the
    // reader that the clipboard moved on, and come next.
    const auto isChange = [firstEvent](const xcb_generic_event_t &event) {
        // The top bit marks events sent by another client and is masked off before comparing. With
        // a first event of 87, both 87 and 215 (87 + 128) match, as the selection event has offset
        // 0.
        return (event.response_type & ~0x80) == firstEvent + XCB_XFIXES_SELECTION_NOTIFY;
    };
    m_events = std::make_unique<XcbEventStream>(m_connection, isChange, m_wakeDescriptor);
    // Asked after the events were selected, so a change in between still arrives as an event. It
    // lets ownerGone name an owner that took the clipboard before we started.
    m_owner = selectionOwner(m_connection, m_atoms->clipboard);
    m_reader = std::make_unique<SelectionReader>(m_connection, *m_atoms, *m_events, m_atoms->clipboard, timeouts);
    if (const auto *followed = std::get_if<std::reference_wrapper<const X11FrontApplication>>(&frontApplication)) {
        m_follower = std::make_unique<FrontApplicationFollower>(m_connection, *m_atoms, followed->get());
        // The observer holds a bare pointer to the follower, so it has to be removed before the
        // follower is destroyed.
        m_events->setObserver(
            [follower = m_follower.get()](const xcb_generic_event_t &event) { follower->notice(event); });
    }
}

ClipboardWatcher::~ClipboardWatcher()
{
    // The thread uses all the members below, so it must have ended before they go.
    stop();
    if (m_events)
        m_events->setObserver({});
    // Users go before what they refer to: the reader holds the event stream and the atoms, and all
    // of them use the connection, which closes last.
    m_follower.reset();
    m_reader.reset();
    m_events.reset();
    m_atoms.reset();
    xcb_disconnect(m_connection);
    if (m_wakeDescriptor >= 0)
        ::close(m_wakeDescriptor);
}

void ClipboardWatcher::stop()
{
    if (m_wakeDescriptor >= 0) {
        const uint64_t one = 1;
        // The result can be ignored: a non-blocking eventfd refuses the write only when its
        // counter is full, and then it is readable already.
        [[maybe_unused]] const auto written = ::write(m_wakeDescriptor, &one, sizeof one);
    }
    wait();
}

void ClipboardWatcher::run()
{
    if (!isConnected())
        return;
    askForShortTurns();
    for (;;) {
        // The front application is asked for between changes rather than at
        // the next one, whose owner may be gone by the time it is known.
        if (m_follower && m_follower->stale()) {
            m_events->readAvailable();
            // Asking the server takes round trips, which would delay a copy already waiting; the
            // follower then stays stale and read() has it ask.
            if (!m_events->hasKept())
                m_follower->refresh();
        }
        const XcbEvent event = m_events->next(XcbEventStream::Clock::time_point::max());
        if (!event) {
            if (m_events->broken())
                emit connectionLost();
            return;
        }
        handle(*event);
    }
}

void ClipboardWatcher::handle(const xcb_generic_event_t &event)
{
    if ((event.response_type & ~0x80) != m_firstXfixesEvent + XCB_XFIXES_SELECTION_NOTIFY)
        return;
    const auto &change = reinterpret_cast<const xcb_xfixes_selection_notify_event_t &>(event);
    // Updated before any return below, our own changes included. When we clear, the first event
    // stores our window here, and the second, with owner None, finds it as `previous` and stays
    // silent.
    const xcb_window_t previous = std::exchange(m_owner, change.owner);
    if (change.subtype != XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER) {
        // The owner's window or its whole client went away; the owner is None.
        m_owner = XCB_WINDOW_NONE;
        // Our own window going away is no other program quitting, and with no known owner there is
        // nobody to report.
        if (previous != XCB_WINDOW_NONE && previous != m_ownWindow)
            emit ownerGone(previous, change.selection_timestamp);
        return;
    }
    if (change.owner == m_ownWindow)
        return;
    if (change.owner == XCB_WINDOW_NONE) {
        // We clear by owning first, so None after us is our own clearing.
        if (previous != m_ownWindow)
            emit cleared();
        return;
    }
    traceCapture("change seen", change.timestamp);
    read(change.owner, change.timestamp);
}

void ClipboardWatcher::read(xcb_window_t owner, xcb_timestamp_t time)
{
    // A newer change already waiting means this copy is gone: its owner
    // would answer for the next one.
    m_events->readAvailable();
    if (m_events->hasKept()) {
        traceCapture("replaced before read", time);
        emit unreadable(owner);
        return;
    }
    // The application is the one in front at the change; it is looked up
    // while the owner lists its targets, not before asking it.
    std::optional<ApplicationInfo> frontApplication;
    // The callback runs inside read() on this thread, so capturing locals by reference is fine; if
    // it is never called, the copy goes out without an application.
    const auto result = m_reader->read(time, [&] {
        frontApplication = this->frontApplication();
        traceCapture("front application known", time);
    });
    switch (result.outcome) {
    case SelectionReader::Outcome::read:
        logLeftOut(result);
        // A read can succeed and still bring nothing, for instance when every type was left out.
        if (result.answers.isEmpty()) {
            emit unreadable(owner);
            return;
        }
        traceCapture("read", time);
        emit copied(owner, TargetTranslation::itemsFrom(result.answers), frontApplication);
        return;
    case SelectionReader::Outcome::superseded:
        traceCapture("replaced while read", time);
        emit unreadable(owner);
        return;
    case SelectionReader::Outcome::refused:
    case SelectionReader::Outcome::timedOut:
        qCWarning(x11ClipboardLog).nospace()
            << "Skipped a clipboard change that could not be read whole: " << reason(result.outcome);
        emit unreadable(owner);
        return;
    // No signal here: the thread is being ended, and the copy was abandoned by us rather than lost
    // by its owner.
    case SelectionReader::Outcome::stopped:
        return;
    }
}

// May ask the server again if the follower has gone stale since the loop last refreshed it.
std::optional<ApplicationInfo> ClipboardWatcher::frontApplication()
{
    if (m_follower)
        return m_follower->current();
    return m_frontApplication ? m_frontApplication->current() : std::nullopt;
}

} // namespace pastiva::x11
