#pragma once

#include <QtGlobal>

#include <chrono>
#include <optional>

namespace pastiva {

// A top-level window of any application, as the window system names it (an X11
// window id). 0 never names a window.
using WindowId = quint32;

// How a window takes a paste: terminals bind Ctrl+V to something else, and
// xterm pastes only the PRIMARY selection.
enum class PasteTarget { ordinary, terminal, xterm };

// Which window has the keyboard, and handing it back. Pastiva's own windows are
// never "the window the user works in": while one of ours is active, the
// window active before it stands in for it. Callable from any thread.
class WindowFocus {
public:
    virtual ~WindowFocus() = default;

    // The window the user works in: the active window, or, while one of our
    // own windows is active, the last other window that was. Ask it before one
    // of our windows takes the keyboard, so that the window before it is known
    // even if nobody asked while it was active. None when no window is active,
    // or only ours ever was, or the one before ours is gone.
    virtual std::optional<WindowId> frontWindow() = 0;

    // Counts `window` as ours from now on, on top of the windows of this process
    // that the window system can tell (by process id).
    virtual void addOwnWindow(WindowId window) = 0;

    // Asks the window manager to give `window` the keyboard (and raise it).
    // Returns at once; false when the request could not even be sent.
    virtual bool activate(WindowId window) = 0;

    // Waits until `window` is the active window, at most `timeout`. Returns
    // whether it became active in time.
    virtual bool waitUntilActive(WindowId window, std::chrono::milliseconds timeout) = 0;

    // Whether the keyboard goes to `window` now, as the window system itself
    // says (the window manager's note of the active window can lag behind).
    virtual bool hasKeyboard(WindowId window) = 0;

    // Keeps `window`, one of ours, out of taskbars and pagers: a popup is not
    // a task. Asked before each time it is shown and again once it has the
    // keyboard; where the window system has no such hint, nothing happens.
    virtual void keepOutOfTaskbars(WindowId window) { Q_UNUSED(window) }

    // What kind of paste `window`'s application understands.
    virtual PasteTarget pasteTarget(WindowId window) const = 0;
};

} // namespace pastiva
