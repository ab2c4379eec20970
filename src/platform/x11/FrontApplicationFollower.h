#pragma once

#include "platform/FrontApplication.h"
#include "platform/x11/WindowApplication.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <optional>

namespace pastiva::x11 {

class X11Atoms;
class X11FrontApplication;

// The front application for the clipboard reader, without asking the X server
// at every copy. What the server said about the window in front is kept until
// an event on the reader's own connection says it may have changed: another
// active window, a property of the window in front naming its application or
// process, or that window gone. Those events come in the server's order with
// the clipboard's changes, so a change made after the user switched windows is
// always seen after the switch, and named after the new window. Desktop
// entries are looked up at every copy, as they are files. The reader asks
// again while it waits for the next change, so even the first copy after a
// switch seldom waits for the server. The reader's thread only.
class FrontApplicationFollower final {
public:
    FrontApplicationFollower(xcb_connection_t *connection, X11Atoms &atoms, const X11FrontApplication &front);
    FrontApplicationFollower(const FrontApplicationFollower &) = delete;
    FrontApplicationFollower &operator=(const FrontApplicationFollower &) = delete;

    // Every event of the connection, as it arrives.
    void notice(const xcb_generic_event_t &event);
    // Whether the server may have changed its answer since it was asked.
    bool stale() const;
    // Asks the server again.
    void refresh();
    // The application in front now.
    std::optional<ApplicationInfo> current();

private:
    struct Known {
        // The events counted when it was asked.
        std::uint64_t activeEvents = 0;
        std::uint64_t windowEvents = 0;
        std::optional<xcb_window_t> window;
        std::optional<WindowHints> hints;
    };

    void follow(std::optional<xcb_window_t> window);

    xcb_connection_t *m_connection;
    const X11FrontApplication &m_front;
    const xcb_window_t m_root;
    const xcb_atom_t m_activeWindow;
    const std::array<xcb_atom_t, 5> m_windowAtoms;
    // Events that may change the answer, so far: the active window set (again:
    // window managers also set the one it was), and the window in front changed.
    std::uint64_t m_activeEvents = 0;
    std::uint64_t m_windowEvents = 0;
    std::optional<Known> m_known;
    xcb_window_t m_followed = XCB_WINDOW_NONE;
};

} // namespace pastiva::x11
