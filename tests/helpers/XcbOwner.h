/*
 * Wraps one X connection so that a helper program can hold a selection and answer requests for its
 * content. A program creates a window, claims the selection with it, then loops over the incoming
 * events, storing the data for each request on the requestor's window before sending the answer.
 * Claiming needs the server's time, and waiting for that also reads events; those meant for the
 * program are queued and handed out first by the next call for an event. Failing to connect, or
 * losing the connection while waiting for events, ends the process with status 2.
 */
#pragma once

// The little an owner of the clipboard needs, for the helper programs that
// play other programs copying: a connection, atoms, a timestamp, answers.
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace helper {

// xcb allocates replies and events with malloc and leaves them to the caller, so they need free()
// rather than delete.
struct Free {
    void operator()(void *pointer) const { std::free(pointer); }
};
template <typename T> using Reply = std::unique_ptr<T, Free>;
using Event = Reply<xcb_generic_event_t>;

class XcbOwner {
public:
    XcbOwner()
        : connection(xcb_connect(nullptr, nullptr))
    {
        // xcb_connect returns a connection object even when it fails, so the error has to be asked
        // for; a null check would miss it.
        if (xcb_connection_has_error(connection) != 0) {
            std::fprintf(stderr, "cannot connect to the X server\n");
            std::exit(2);
        }
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        clipboard = atom("CLIPBOARD");
        targets = atom("TARGETS");
        incr = atom("INCR");
    }
    ~XcbOwner()
    {
        // Answers sent just before quitting reach their requestors only if
        // the server has handled them before the connection closes.
        Reply<xcb_get_input_focus_reply_t>(
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        xcb_disconnect(connection);
    }

    xcb_atom_t atom(const std::string &name)
    {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr));
        // The request lets the server create an unknown name, so XCB_ATOM_NONE means that the
        // request itself failed.
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::string name(xcb_atom_t atom)
    {
        Reply<xcb_get_atom_name_reply_t> reply(
            xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
        // The name in the reply has no terminating NUL, hence the explicit length.
        return reply ? std::string(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()))
                     : std::string();
    }

    xcb_window_t createWindow()
    {
        const xcb_window_t window = xcb_generate_id(connection);
        // serverTime() waits for a property event on this window and would block for ever without
        // this mask.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, 0, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
            XCB_CW_EVENT_MASK, &mask);
        return window;
    }

    // Owners that check request times need a real timestamp: a property change
    // on our own window carries the server's time.
    xcb_timestamp_t serverTime(xcb_window_t window)
    {
        const xcb_atom_t property = atom("HELPER_TIME");
        // Appending zero bytes leaves the property's content alone but still makes the server
        // report a change.
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(connection);
        for (;;) {
            Event event(xcb_wait_for_event(connection));
            if (!event)
                std::exit(2);
            // The top bit marks events sent by another client: 0x9C without it is 0x1C, or 28, a
            // property notify.
            if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
                const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event.get());
                if (notify->window == window && notify->atom == property)
                    return notify->time;
            }
            // A selection request may arrive during the wait; dropped here, it would never be
            // answered.
            pending.push_back(std::move(event));
        }
    }

    void own(xcb_window_t window, xcb_atom_t selection)
    {
        xcb_set_selection_owner(connection, window, selection, serverTime(window));
        xcb_flush(connection);
    }

    // The next event within `timeout`; none when it passed.
    Event next(std::chrono::milliseconds timeout)
    {
        // Queued events are older than those still on the connection, so they go first to keep the
        // order of arrival.
        if (!pending.empty()) {
            Event event = std::move(pending.front());
            pending.erase(pending.begin());
            return event;
        }
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            // Comes before the time check, so a zero timeout still drains what has arrived, and
            // before poll(), which cannot see events xcb has already read into memory.
            if (Event event{xcb_poll_for_event(connection)})
                return event;
            if (xcb_connection_has_error(connection) != 0)
                std::exit(2);
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return nullptr;
            pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&descriptor, 1, static_cast<int>(left.count()));
        }
    }

    // Call it after the data is stored: the requestor reads the property once notified. A property
    // of none tells it the conversion was refused.
    void answer(const xcb_selection_request_event_t &request, bool converted)
    {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = converted ? request.property : xcb_atom_t{XCB_ATOM_NONE};
        xcb_send_event(connection, 0, request.requestor, 0, reinterpret_cast<const char *>(&notify));
        xcb_flush(connection);
    }

    void setProperty(const xcb_selection_request_event_t &request, xcb_atom_t type, const std::string &data)
    {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, type, 8,
            static_cast<uint32_t>(data.size()), data.data());
    }

    void setAtoms(const xcb_selection_request_event_t &request, const std::vector<xcb_atom_t> &atoms)
    {
        // With format 32 the length counts atoms, not bytes: three atoms give 3, sent as 12 bytes.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM, 32,
            static_cast<uint32_t>(atoms.size()), atoms.data());
    }

    xcb_connection_t *connection;
    xcb_window_t root;
    xcb_atom_t clipboard;
    xcb_atom_t targets;
    xcb_atom_t incr;

private:
    std::vector<Event> pending;
};

inline int type(const xcb_generic_event_t &event)
{
    return event.response_type & ~0x80;
}

inline long long monotonicNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace helper
