#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>

#include <xcb/xcb.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <optional>

namespace pastiva::x11 {

struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};
// xcb hands out replies and events that the caller frees with free().
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// A connection of our own to the X display named by $DISPLAY, for reading
// window properties and the window manager's state. libxcb is thread-safe, and
// so is this: it may be shared between threads.
//
// It connects on a thread of its own: the constructor returns at once and the
// first use waits for the server's answer, so that the backends made one
// after another at start-up connect side by side.
class WindowConnection final {
public:
    WindowConnection();
    ~WindowConnection();
    WindowConnection(const WindowConnection &) = delete;
    WindowConnection &operator=(const WindowConnection &) = delete;

    bool isValid() const { return opened().connection != nullptr; }
    xcb_connection_t *get() const { return opened().connection; }
    xcb_window_t root() const { return opened().root; }
    // The number of $DISPLAY's screen (the 0 in ":1.0").
    int screenNumber() const { return opened().screenNumber; }

    // The atom of `name`, interned once.
    xcb_atom_t atom(const char *name) const;

    // The bytes of a property of any type (an empty array when it is not set);
    // none when the window does not exist.
    std::optional<QByteArray> property(xcb_window_t window, xcb_atom_t property) const;
    // Several properties of one window, each as property() gives it, asked
    // for together: one round trip to the server instead of one each.
    QList<std::optional<QByteArray>> properties(xcb_window_t window, const QList<xcb_atom_t> &properties) const;
    // The first 32-bit item of a property (CARDINAL, WINDOW, ATOM), if set.
    std::optional<quint32> property32(xcb_window_t window, xcb_atom_t property) const;
    // Every 32-bit item of a property.
    QList<quint32> propertyList32(xcb_window_t window, xcb_atom_t property) const;

    bool windowExists(xcb_window_t window) const;

    // Waits until the server has handled every request sent so far.
    void sync() const;

private:
    // None for no window or no property: nothing to ask.
    std::optional<xcb_get_property_cookie_t> askProperty(xcb_window_t window, xcb_atom_t property) const;
    XcbReply<xcb_get_property_reply_t> answer(std::optional<xcb_get_property_cookie_t> cookie) const;
    XcbReply<xcb_get_property_reply_t> getProperty(xcb_window_t window, xcb_atom_t property) const;

    struct Opened {
        xcb_connection_t *connection = nullptr; // none when the display cannot be used
        xcb_window_t root = XCB_NONE;
        int screenNumber = 0;
    };
    static Opened open();
    const Opened &opened() const { return m_opened.get(); }

    std::shared_future<Opened> m_opened;
    mutable QMutex m_atomsMutex;
    mutable QHash<QByteArray, xcb_atom_t> m_atoms;
};

} // namespace pastiva::x11
