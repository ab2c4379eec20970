#pragma once

#include "platform/WindowFocus.h"

#include <QByteArray>
#include <QMutex>
#include <QSet>

#include <memory>

namespace pastiva::freedesktop {
class DesktopEntries;
}

namespace pastiva::x11 {

class WindowConnection;

// The active window as the window manager publishes it (_NET_ACTIVE_WINDOW),
// and activation through it. Windows of this process (by _NET_WM_PID on this
// host) and windows registered with addOwnWindow() are ours. Without a window
// manager that supports the protocol, activation falls back to setting the
// input focus. Callable from any thread.
class X11WindowFocus final : public WindowFocus {
public:
    explicit X11WindowFocus(const freedesktop::DesktopEntries &entries);
    ~X11WindowFocus() override;
    X11WindowFocus(const X11WindowFocus &) = delete;
    X11WindowFocus &operator=(const X11WindowFocus &) = delete;

    bool isConnected() const;

    std::optional<WindowId> frontWindow() override;
    void addOwnWindow(WindowId window) override;
    bool activate(WindowId window) override;
    bool waitUntilActive(WindowId window, std::chrono::milliseconds timeout) override;
    bool hasKeyboard(WindowId window) override;
    PasteTarget pasteTarget(WindowId window) const override;
    // Sets the _NET_WM_STATE of an unmapped window, which the window manager
    // reads at mapping (Qt keeps the states it does not set itself); asks the
    // window manager for a mapped one.
    void keepOutOfTaskbars(WindowId window) override;

private:
    bool managerSupportsActivation() const;
    std::optional<WindowId> activeWindow() const; // ours included
    bool isOwn(WindowId window) const;
    quint32 serverTime();

    const freedesktop::DesktopEntries &m_entries;
    std::unique_ptr<WindowConnection> m_connection;
    const QByteArray m_hostName;
    QMutex m_timeMutex;
    quint32 m_timeWindow = 0; // an unmapped window of ours whose property changes tell the server's time
    mutable QMutex m_mutex;
    QSet<WindowId> m_ownWindows;
    std::optional<WindowId> m_lastForeignWindow;
};

} // namespace pastiva::x11
