#include "platform/x11/XEmbedTrayPresence.h"

#include "platform/x11/X11Display.h"
#include "platform/x11/XcbReply.h"

#include <QByteArray>
#include <QSocketNotifier>

namespace pastiva::x11 {

namespace {

xcb_intern_atom_cookie_t askAtom(xcb_connection_t *connection, const QByteArray &name)
{
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData());
}

xcb_atom_t atomOf(xcb_connection_t *connection, xcb_intern_atom_cookie_t cookie)
{
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_screen_t *screenNumber(xcb_connection_t *connection, int number)
{
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < number && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data : nullptr;
}

} // namespace

XEmbedTrayPresence::XEmbedTrayPresence(QObject *parent)
    : TrayHostPresence(parent)
{
    // A connection of our own: the MANAGER message goes to the root window's
    // structure listeners, which Qt's connection is not.
    int screen = 0;
    m_connection = connectToDisplay(nullptr, &screen);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    auto *root = screenNumber(m_connection, screen);
    if (!root)
        return;
    // Both asked before either answer is read: one round trip to the server.
    const auto tray = askAtom(m_connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen));
    const auto manager = askAtom(m_connection, "MANAGER");
    m_trayAtom = atomOf(m_connection, tray);
    m_managerAtom = atomOf(m_connection, manager);
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, root->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    m_events = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_events.get(), &QSocketNotifier::activated, this, &XEmbedTrayPresence::readEvents);
    followOwner();
    readEvents(); // any that came while the owner was asked
}

XEmbedTrayPresence::~XEmbedTrayPresence()
{
    m_events.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

xcb_window_t XEmbedTrayPresence::askOwner() const
{
    if (!m_connection || m_trayAtom == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    const XcbReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_trayAtom), nullptr));
    return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
}

void XEmbedTrayPresence::followOwner()
{
    // A window destroyed before our request was handled has given up the
    // selection too: the owner asked after it tells, and is followed instead.
    for (auto current = askOwner(); current != m_owner; current = askOwner()) {
        m_owner = current;
        if (current == XCB_WINDOW_NONE)
            return;
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, current, XCB_CW_EVENT_MASK, &mask);
    }
}

void XEmbedTrayPresence::readEvents()
{
    // Events that come while an owner is asked wait in xcb's queue, where the
    // socket's notifier does not see them: taken until there are none.
    for (bool ownerChanged = true; ownerChanged;) {
        ownerChanged = false;
        while (const XcbEvent event{xcb_poll_for_event(m_connection)})
            ownerChanged |= changesOwner(*event);
        if (xcb_connection_has_error(m_connection)) {
            m_events->setEnabled(false); // the X session is over
            return;
        }
        if (ownerChanged) {
            const bool none = m_owner == XCB_WINDOW_NONE;
            followOwner();
            if (none && m_owner != XCB_WINDOW_NONE)
                emit appeared();
        }
    }
}

bool XEmbedTrayPresence::changesOwner(const xcb_generic_event_t &event) const
{
    switch (event.response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto &message = reinterpret_cast<const xcb_client_message_event_t &>(event);
        return message.type == m_managerAtom && message.data.data32[1] == m_trayAtom;
    }
    case XCB_DESTROY_NOTIFY:
        return reinterpret_cast<const xcb_destroy_notify_event_t &>(event).window == m_owner;
    default:
        return false;
    }
}

} // namespace pastiva::x11
