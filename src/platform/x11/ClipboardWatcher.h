#pragma once

#include "platform/FrontApplication.h"
#include "platform/Pasteboard.h"
#include "platform/x11/SelectionReader.h"

#include <QList>
#include <QThread>

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace pastiva::x11 {

class FrontApplicationFollower;
class X11Atoms;
class X11FrontApplication;
class XcbEventStream;

// The thread that watches the CLIPBOARD selection on a connection of its own
// and reads every change of another program at once, before an owner such as
// `xclip -loops 1` is gone. Its signals are emitted from the thread; receivers
// on the main thread get them queued, in the order of the changes.
class ClipboardWatcher final : public QThread {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClipboardWatcher)

public:
    // Where each copy's front application comes from: the X server's own is
    // followed by the events of the watcher's connection, so most copies need
    // no round trip for it; any other (or none) is asked at each change.
    using Front = std::variant<const FrontApplication *, std::reference_wrapper<const X11FrontApplication>>;

    // Changes made by `ownWindow` are our own writes and are not read.
    ClipboardWatcher(
        Front frontApplication, xcb_window_t ownWindow, SelectionReader::Timeouts timeouts, QObject *parent = nullptr);
    ~ClipboardWatcher() override;

    bool isConnected() const { return m_reader != nullptr; }
    // Ends the thread; a read in progress is abandoned.
    void stop();

signals:
    // Another program's copy, read whole.
    void copied(uint owner, const QList<pastiva::PasteboardItem> &items,
        const std::optional<pastiva::ApplicationInfo> &frontApplication);
    // A copy that could not be read whole (or was replaced while being read).
    void unreadable(uint owner);
    // The program owning the clipboard quit or destroyed its window; it had
    // taken the clipboard at the server time `since`.
    void ownerGone(uint owner, uint since);
    // Another program emptied the clipboard.
    void cleared();
    // The X server is gone; the thread has ended.
    void connectionLost();

protected:
    void run() override;

private:
    void handle(const xcb_generic_event_t &event);
    void read(xcb_window_t owner, xcb_timestamp_t time);
    std::optional<ApplicationInfo> frontApplication();

    const FrontApplication *m_frontApplication;
    const xcb_window_t m_ownWindow;
    xcb_connection_t *m_connection;
    int m_wakeDescriptor;
    uint8_t m_firstXfixesEvent = 0;
    xcb_window_t m_owner = XCB_WINDOW_NONE;
    std::unique_ptr<X11Atoms> m_atoms;
    std::unique_ptr<XcbEventStream> m_events;
    std::unique_ptr<SelectionReader> m_reader;
    std::unique_ptr<FrontApplicationFollower> m_follower;
};

} // namespace pastiva::x11
