#pragma once

#include "platform/WindowFocus.h"
#include "platform/freedesktop/DesktopEntry.h"

#include <QString>

#include <xcb/xcb.h>

#include <optional>

namespace pastiva::freedesktop {
class DesktopEntries;
}

namespace pastiva::x11 {

class WindowConnection;

// What a top-level window says about its application.
struct WindowHints {
    QString applicationId; // _GTK_APPLICATION_ID, else _KDE_NET_WM_DESKTOP_FILE
    QString instance; // WM_CLASS, first part
    QString className; // WM_CLASS, second part

    // None when the window does not exist (any more).
    static std::optional<WindowHints> read(const WindowConnection &connection, xcb_window_t window);
};

// The application of a window: its desktop-entry id, and the entry when one
// is installed.
struct WindowApplication {
    QString identifier;
    std::optional<freedesktop::DesktopEntry> entry;

    // An id the toolkit states wins; else the entry that matches WM_CLASS;
    // else the WM_CLASS class name as it stands.
    static WindowApplication resolve(const WindowHints &hints, const freedesktop::DesktopEntries &entries);
};

// How a window's application takes a paste: xterm (and uxterm, xterm started
// for UTF-8) by its class, the terminals by their desktop entry's category.
PasteTarget pasteTargetOf(const WindowHints &hints, const freedesktop::DesktopEntries &entries);

} // namespace pastiva::x11
