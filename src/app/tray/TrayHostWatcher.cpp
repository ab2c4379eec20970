/*
 * Reduces two sources to one answer: a D-Bus property, fetched asynchronously and cached in
 * m_statusNotifierHost, and the owner of an X selection, looked up again at each check. Bus
 * signals lead to askStatusNotifierHost() and X messages to readXEvents(). Both end in recheck(),
 * which compares the answer with the previous one and emits hostAppeared() on a change from absent
 * to present. The first bus reply, even an error, also emits settled().
 */
#include "app/tray/TrayHostWatcher.h"

#include "platform/x11/X11Display.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace pastiva::tray {

namespace {

const auto watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const auto watcherPath = QStringLiteral("/StatusNotifierWatcher");

// xcb allocates replies and errors with malloc, so they must be released with free(), not delete.
struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Only queues the request; atomOf() collects the answer. The 0 has the server create a missing
// atom, so the names can be compared before any tray has run.
xcb_intern_atom_cookie_t askAtom(xcb_connection_t *connection, const QByteArray &name)
{
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData());
}

xcb_atom_t atomOf(xcb_connection_t *connection, xcb_intern_atom_cookie_t cookie)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Steps through the roots from 0. With two screens, number 2 uses up the iterator and gives null,
// and no X events are watched.
xcb_screen_t *screenNumber(xcb_connection_t *connection, int number)
{
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < number && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data : nullptr;
}

} // namespace

TrayHostWatcher::TrayHostWatcher(QObject *parent)
    : QObject(parent)
    , m_statusNotifierWatcher(watcherService, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForRegistration)
{
    // Both subscriptions come before the first question, so that a host registering in between is
    // not missed.
    connect(&m_statusNotifierWatcher, &QDBusServiceWatcher::serviceRegistered, this,
        &TrayHostWatcher::askStatusNotifierHost);
    QDBusConnection::sessionBus().connect(watcherService, watcherPath, watcherService,
        QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(statusNotifierHostRegistered()));

    // Qt embeds icons in an XEmbed tray only on X11 itself, not under Wayland.
    if (QGuiApplication::platformName() == u"xcb")
        watchXEmbedTray();
    // Only records the starting state: an XEmbed tray already there is not reported as having
    // appeared.
    m_present = isHostPresent();
    askStatusNotifierHost();
}

void TrayHostWatcher::watchXEmbedTray()
{
    // A connection of our own: a tray announces itself with a MANAGER message
    // to the root window's structure listeners, which Qt's connection is not.
    int screen = 0;
    m_connection = x11::connectToDisplay(nullptr, &screen);
    if (xcb_connection_has_error(m_connection)) {
        // A connection that failed must still be released; the null afterwards makes
        // hasXEmbedTray() answer false.
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    } else if (auto *root = screenNumber(m_connection, screen)) {
        // Both asked before either answer is read: one round trip to the server.
        const auto tray = askAtom(m_connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen));
        const auto manager = askAtom(m_connection, "MANAGER");
        m_trayAtom = atomOf(m_connection, tray);
        m_managerAtom = atomOf(m_connection, manager);
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, root->root, XCB_CW_EVENT_MASK, &mask);
        // xcb buffers requests, and without the flush the event mask might not reach the server
        // before the wait for events begins.
        xcb_flush(m_connection);
        m_xEvents = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
        connect(m_xEvents.get(), &QSocketNotifier::activated, this, &TrayHostWatcher::readXEvents);
    }
}

TrayHostWatcher::~TrayHostWatcher()
{
    // The notifier watches the connection's descriptor, so it must go before xcb_disconnect()
    // closes it.
    m_xEvents.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool TrayHostWatcher::isHostPresent() const
{
    return hasXEmbedTray() || m_statusNotifierHost;
}

void TrayHostWatcher::askStatusNotifierHost()
{
    // The same question Qt asks before it chooses a StatusNotifierItem.
    auto get = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // Only a watcher already running counts; none is started for us.
    get.setAutoStartService(false);
    auto *call = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get, 2000), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const auto reply = finished->reply();
        // An error reply, such as after the 2000 ms timeout or with no watcher running, counts as
        // no host.
        m_statusNotifierHost = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
        recheck();
        // True only for the first reply. It follows recheck(), so hostAppeared() comes before
        // settled().
        if (!std::exchange(m_settled, true))
            emit settled();
    });
}

bool TrayHostWatcher::hasXEmbedTray() const
{
    if (!m_connection || m_trayAtom == XCB_ATOM_NONE)
        return false;
    // Waits for the server's answer, so each isHostPresent() call on X costs a round trip.
    const Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_trayAtom), nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}

void TrayHostWatcher::statusNotifierHostRegistered()
{
    askStatusNotifierHost();
}

void TrayHostWatcher::readXEvents()
{
    bool trayAnnounced = false;
    while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
        // The top bit marks events sent by another client, as a MANAGER message is: 161 & 0x7f =
        // 33, XCB_CLIENT_MESSAGE.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            continue;
        const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event.get());
        // Other managers announce themselves the same way; the second data word names the
        // selection taken. The loop goes on to empty the queue, and several announcements lead to
        // one recheck.
        trayAnnounced |= message->type == m_managerAtom && message->data.data32[1] == m_trayAtom;
    }
    if (xcb_connection_has_error(m_connection)) {
        // A closed socket stays readable, so an enabled notifier would fire without end.
        m_xEvents->setEnabled(false); // the X session is over
        return;
    }
    if (trayAnnounced)
        recheck();
}

void TrayHostWatcher::recheck()
{
    const bool present = isHostPresent();
    const bool appeared = present && !m_present;
    // Stored before the signal, so slots see the new state, and also when a host has gone, so that
    // its return counts as an appearance.
    m_present = present;
    if (appeared)
        emit hostAppeared();
}

} // namespace pastiva::tray
