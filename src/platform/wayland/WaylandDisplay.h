#pragma once

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;
struct wl_display;
struct wl_interface;
struct wl_keyboard;
struct wl_proxy;
struct wl_registry;
struct wl_seat;

namespace pastiva::wayland {

// The interfaces of one data-control protocol. The standard one and the
// wlroots one have the same requests, events and opcodes, so one code path
// drives either; only the interfaces of the objects it creates differ.
struct DataControlInterfaces {
    const wl_interface *manager;
    const wl_interface *device;
    const wl_interface *source;
    const wl_interface *offer;
};

// Our own connection to the compositor in $WAYLAND_DISPLAY, apart from Qt's
// (which does not expose the protocols a clipboard manager needs), with the
// globals the backends use. Its events are dispatched on the main thread from
// a socket notifier, except those of an event queue that another thread
// dispatches (the clipboard's). Main thread only.
class WaylandDisplay final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WaylandDisplay)

public:
    // None when there is no compositor to connect to.
    static std::unique_ptr<WaylandDisplay> connect(QObject *parent = nullptr);
    // Whether the compositor in $WAYLAND_DISPLAY lets a program without focus
    // watch and set the clipboard; false without a compositor.
    static bool offersDataControl();
    ~WaylandDisplay() override;

    wl_display *display() const { return m_display; }
    wl_seat *seat() const { return m_seat; }
    // The data-control manager, preferring the standard protocol; null when
    // the compositor offers neither.
    wl_proxy *dataControlManager() const { return m_dataControlManager; }
    const DataControlInterfaces &dataControlInterfaces() const { return m_dataControl; }
    bool usesStandardDataControl() const;
    // Null when the compositor offers no virtual keyboards.
    wl_proxy *virtualKeyboardManager() const { return m_virtualKeyboardManager; }
    // The seat's keymap in XKB's text form; empty when the seat has no
    // keyboard.
    QByteArray keymap() const { return m_keymap; }

    // Sends the requests made so far.
    void flush();
    // Calls `done` on the main thread once the compositor has handled every
    // request sent before this call (and we have its events in answer).
    void sync(std::function<void()> done);
    // Dispatches what another thread's reading took in for the main thread
    // (that thread tells us).
    void dispatchPending();
    bool isBroken() const { return m_broken; }

private:
    explicit WaylandDisplay(wl_display *display, QObject *parent);
    void dispatch();
    void onGlobal(wl_registry *registry, uint32_t name, const char *interface, uint32_t version);
    void onCapabilities(uint32_t capabilities);
    void onKeymap(uint32_t format, int fd, uint32_t size);
    void lose();

    struct Listeners;
    wl_display *m_display;
    wl_registry *m_registry = nullptr;
    wl_seat *m_seat = nullptr;
    wl_keyboard *m_keyboard = nullptr;
    wl_proxy *m_dataControlManager = nullptr;
    DataControlInterfaces m_dataControl{};
    wl_proxy *m_virtualKeyboardManager = nullptr;
    QByteArray m_keymap;
    QSocketNotifier *m_notifier = nullptr;
    bool m_broken = false;
};

} // namespace pastiva::wayland
