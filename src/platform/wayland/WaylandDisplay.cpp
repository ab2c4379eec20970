/*
 * Opens a connection to the compositor, binds the seat, one data-control manager and the
 * virtual-keyboard manager, and keeps the main queue dispatched. The constructor makes blocking
 * roundtrips to collect the globals, the seat's capabilities and the keymap. Afterwards the socket
 * notifier drives dispatch(), while dispatchPending() handles events that another thread has read;
 * on success both finish by flushing what the handlers requested. When either of them or flush()
 * finds the connection failed, lose() sets m_broken, and from then on these three do nothing.
 */
#include "platform/wayland/WaylandDisplay.h"

#include "ext-data-control-v1-client.h"
#include "platform/wayland/WaylandLog.h"
#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-data-control-unstable-v1-client.h"

#include <QSocketNotifier>

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace pastiva::wayland {

namespace {

// Version 2 brought the primary selection, which we leave alone but must
// accept; nothing newer is known to us.
constexpr uint32_t wlrDataControlVersion = 2;

const DataControlInterfaces wlrInterfaces{&zwlr_data_control_manager_v1_interface,
    &zwlr_data_control_device_v1_interface, &zwlr_data_control_source_v1_interface,
    &zwlr_data_control_offer_v1_interface};
const DataControlInterfaces extInterfaces{&ext_data_control_manager_v1_interface, &ext_data_control_device_v1_interface,
    &ext_data_control_source_v1_interface, &ext_data_control_offer_v1_interface};

// What the registry announced, before anything is bound.
struct Globals {
    // A name left at 0 means the global was not announced; the code that binds tests for that.
    uint32_t seat = 0;
    uint32_t seatVersion = 0;
    uint32_t extDataControl = 0;
    uint32_t wlrDataControl = 0;
    uint32_t wlrDataControlVersion = 0;
    uint32_t virtualKeyboard = 0;
};

void announce(void *data, wl_registry *, uint32_t name, const char *interface, uint32_t version)
{
    // Globals announced after the first roundtrip (a seat plugged in) are not
    // followed.
    if (!data)
        return;
    auto &globals = *static_cast<Globals *>(data);
    // The first seat wins: of seats named 5 and 9, announced in that order, 5 is kept with its
    // version, and 9 matches none of the branches.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals.seat == 0) {
        globals.seat = name;
        globals.seatVersion = version;
    } else if (std::strcmp(interface, ext_data_control_manager_v1_interface.name) == 0) {
        globals.extDataControl = name;
    } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
        globals.wlrDataControl = name;
        globals.wlrDataControlVersion = version;
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        globals.virtualKeyboard = name;
    }
}

void unannounce(void *, wl_registry *, uint32_t) { }

const wl_registry_listener registryListener{announce, unannounce};

Globals readGlobals(wl_display *display, wl_registry *registry)
{
    Globals globals;
    wl_registry_add_listener(registry, &registryListener, &globals);
    // One roundtrip is enough: the compositor announces its existing globals before it answers.
    wl_display_roundtrip(display);
    // `globals` is a local, so the registry must not keep pointing at it; the null is what
    // announce() tests for.
    wl_registry_set_user_data(registry, nullptr);
    return globals;
}

} // namespace

// C callbacks that pass events on to the WaylandDisplay in `data`. The empty ones have to be
// there, because libwayland aborts when an event arrives for a null listener entry.
struct WaylandDisplay::Listeners {
    static void capabilities(void *data, wl_seat *, uint32_t capabilities)
    {
        static_cast<WaylandDisplay *>(data)->onCapabilities(capabilities);
    }
    static void name(void *, wl_seat *, const char *) { }
    static void keymap(void *data, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size)
    {
        static_cast<WaylandDisplay *>(data)->onKeymap(format, fd, size);
    }
    static void enter(void *, wl_keyboard *, uint32_t, wl_surface *, wl_array *) { }
    static void leave(void *, wl_keyboard *, uint32_t, wl_surface *) { }
    static void key(void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t) { }
    static void modifiers(void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { }
    static void repeatInfo(void *, wl_keyboard *, int32_t, int32_t) { }
    static void syncDone(void *data, wl_callback *callback, uint32_t)
    {
        // The callback fires once, so both are released here, the function only after it has run.
        std::unique_ptr<std::function<void()>> done(static_cast<std::function<void()> *>(data));
        wl_callback_destroy(callback);
        (*done)();
    }

    static constexpr wl_seat_listener seat{capabilities, name};
    static constexpr wl_keyboard_listener keyboard{keymap, enter, leave, key, modifiers, repeatInfo};
    static constexpr wl_callback_listener callback{syncDone};
};

std::unique_ptr<WaylandDisplay> WaylandDisplay::connect(QObject *parent)
{
    // Without this test, libwayland would try its default socket name when the variable is unset.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return nullptr;
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    return std::unique_ptr<WaylandDisplay>(new WaylandDisplay(display, parent));
}

// Asks over a short-lived connection of its own, so it needs neither a WaylandDisplay nor an event
// loop. A seat is required as well, since a data-control device is created for one.
bool WaylandDisplay::offersDataControl()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    wl_registry *registry = wl_display_get_registry(display);
    const Globals globals = readGlobals(display, registry);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return globals.seat != 0 && (globals.extDataControl != 0 || globals.wlrDataControl != 0);
}

WaylandDisplay::WaylandDisplay(wl_display *display, QObject *parent)
    : QObject(parent)
    , m_display(display)
    , m_registry(wl_display_get_registry(display))
{
    const Globals globals = readGlobals(m_display, m_registry);
    if (globals.seat != 0) {
        // Binds the lower of the two versions: a seat at 7 is bound at 5, one at 3 stays at 3.
        // Asking for more than was announced is a protocol error.
        m_seat = static_cast<wl_seat *>(
            wl_registry_bind(m_registry, globals.seat, &wl_seat_interface, std::min(globals.seatVersion, 5u)));
        wl_seat_add_listener(m_seat, &Listeners::seat, this);
    }
    // m_dataControl is set together with the manager, so that objects created through it get the
    // interfaces of the same protocol.
    if (globals.extDataControl != 0) {
        m_dataControl = extInterfaces;
        m_dataControlManager = static_cast<wl_proxy *>(
            wl_registry_bind(m_registry, globals.extDataControl, &ext_data_control_manager_v1_interface, 1));
    } else if (globals.wlrDataControl != 0) {
        m_dataControl = wlrInterfaces;
        m_dataControlManager = static_cast<wl_proxy *>(wl_registry_bind(m_registry, globals.wlrDataControl,
            &zwlr_data_control_manager_v1_interface, std::min(globals.wlrDataControlVersion, wlrDataControlVersion)));
    }
    if (globals.virtualKeyboard != 0)
        m_virtualKeyboardManager = static_cast<wl_proxy *>(
            wl_registry_bind(m_registry, globals.virtualKeyboard, &zwp_virtual_keyboard_manager_v1_interface, 1));
    // The seat's capabilities, then the keyboard's keymap.
    wl_display_roundtrip(m_display);
    // The keyboard is requested only while the first roundtrip delivers the capabilities, so its
    // keymap takes a second one.
    if (m_keyboard)
        wl_display_roundtrip(m_display);

    m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
    QObject::connect(m_notifier, &QSocketNotifier::activated, this, &WaylandDisplay::dispatch);
    // Events that came in with the roundtrips' answers wake no notifier.
    QMetaObject::invokeMethod(this, &WaylandDisplay::dispatch, Qt::QueuedConnection);
}

WaylandDisplay::~WaylandDisplay()
{
    delete m_notifier; // before its descriptor closes
    if (m_keyboard)
        wl_keyboard_destroy(m_keyboard);
    // This manager's protocol has no destructor request, so only our proxy is freed, unlike the
    // data-control manager below.
    if (m_virtualKeyboardManager)
        wl_proxy_destroy(m_virtualKeyboardManager);
    if (m_dataControlManager) {
        // The destructor request, whichever protocol the manager speaks.
        wl_proxy_marshal_flags(m_dataControlManager, ZWLR_DATA_CONTROL_MANAGER_V1_DESTROY, nullptr,
            wl_proxy_get_version(m_dataControlManager), WL_MARSHAL_FLAG_DESTROY);
    }
    if (m_seat)
        wl_seat_destroy(m_seat);
    wl_registry_destroy(m_registry);
    // Disconnecting does not send what is still buffered, so the destroy requests made above are
    // flushed first.
    wl_display_flush(m_display);
    wl_display_disconnect(m_display);
}

// Also false when no data control was bound, since the interface pointers are then null.
bool WaylandDisplay::usesStandardDataControl() const
{
    return m_dataControl.manager == &ext_data_control_manager_v1_interface;
}

void WaylandDisplay::flush()
{
    if (m_broken)
        return;
    // EAGAIN only means that the socket's buffer is full; the rest stays queued for a later flush.
    if (wl_display_flush(m_display) < 0 && errno != EAGAIN)
        lose();
}

void WaylandDisplay::sync(std::function<void()> done)
{
    wl_callback *callback = wl_display_sync(m_display);
    // `done` ends with this call, so it is moved to the heap, where syncDone() takes ownership of
    // it.
    wl_callback_add_listener(callback, &Listeners::callback, new std::function<void()>(std::move(done)));
    flush();
}

void WaylandDisplay::dispatch()
{
    if (m_broken)
        return;
    // Preparing fails while the main queue still holds events, so these are dispatched first. Once
    // it succeeds, this thread counts as a reader and must either read or cancel.
    while (wl_display_prepare_read(m_display) != 0)
        wl_display_dispatch_pending(m_display);
    // Reading waits for every other thread that prepared to read (the
    // clipboard's, which waits for the socket): only read what is there. Its
    // reading may have taken in ours already.
    pollfd socket{wl_display_get_fd(m_display), POLLIN, 0};
    if (::poll(&socket, 1, 0) <= 0 || (socket.revents & POLLIN) == 0) {
        // Without the cancel, another thread's read would go on waiting for this one.
        wl_display_cancel_read(m_display);
    } else if (wl_display_read_events(m_display) < 0) {
        lose();
        return;
    }
    if (wl_display_dispatch_pending(m_display) < 0) {
        lose();
        return;
    }
    flush();
}

void WaylandDisplay::dispatchPending()
{
    if (m_broken)
        return;
    if (wl_display_dispatch_pending(m_display) < 0) {
        lose();
        return;
    }
    flush();
}

void WaylandDisplay::onCapabilities(uint32_t capabilities)
{
    // The event may come repeatedly; the keyboard is taken once and kept, even if the seat loses
    // the capability later.
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && !m_keyboard) {
        m_keyboard = wl_seat_get_keyboard(m_seat);
        wl_keyboard_add_listener(m_keyboard, &Listeners::keyboard, this);
    }
}

// Each readable keymap replaces the last one; another format or a failed mapping leaves m_keymap
// as it was. The descriptor is ours and is closed in every case.
void WaylandDisplay::onKeymap(uint32_t format, int fd, uint32_t size)
{
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        // The length is bounded by `size`: with 1001 bytes and the NUL at offset 1000, 1000 bytes
        // are kept, and without a NUL the copy stops at the end of the mapping.
        void *mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            // The text ends with a NUL, which XKB's parser does not want.
            m_keymap = QByteArray(static_cast<const char *>(mapped), qstrnlen(static_cast<const char *>(mapped), size));
            munmap(mapped, size);
        }
    }
    ::close(fd);
}

// Warns once, however many calls fail. The connection is not closed here: objects made on it still
// have to be destroyed, so m_display stays valid until the destructor.
void WaylandDisplay::lose()
{
    if (m_broken)
        return;
    m_broken = true;
    if (m_notifier)
        m_notifier->setEnabled(false);
    qCWarning(waylandLog) << "Lost the connection to the Wayland compositor; clipboard changes go unseen";
}

} // namespace pastiva::wayland
