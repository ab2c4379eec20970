#include "platform/x11/XEmbedTrayPresence.h"

#include "platform/x11/WindowConnection.h"

#include <QByteArray>
#include <QSocketNotifier>

namespace pastiva::x11 {

XEmbedTrayPresence::XEmbedTrayPresence(QObject *parent)
    : TrayHostPresence(parent)
    // A connection of our own: the MANAGER message goes to the root window's
    // structure listeners, which Qt's connection is not.
    , m_connection(std::make_unique<WindowConnection>())
{
    if (!m_connection->isValid())
        return;
    m_trayAtom
        = m_connection->atom(("_NET_SYSTEM_TRAY_S" + QByteArray::number(m_connection->screenNumber())).constData());
    m_managerAtom = m_connection->atom("MANAGER");
    auto *connection = m_connection->get();
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, m_connection->root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    m_events = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    connect(m_events.get(), &QSocketNotifier::activated, this, &XEmbedTrayPresence::readEvents);
    followOwner();
    readEvents(); // any that came while the owner was asked
}

XEmbedTrayPresence::~XEmbedTrayPresence() = default;

xcb_window_t XEmbedTrayPresence::askOwner() const
{
    if (!m_connection->isValid() || m_trayAtom == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    auto *connection = m_connection->get();
    const XcbReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_trayAtom), nullptr));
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
        xcb_change_window_attributes(m_connection->get(), current, XCB_CW_EVENT_MASK, &mask);
    }
}

void XEmbedTrayPresence::readEvents()
{
    // Events that come while an owner is asked wait in xcb's queue, where the
    // socket's notifier does not see them: taken until there are none.
    for (bool ownerChanged = true; ownerChanged;) {
        ownerChanged = false;
        while (const XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection->get())})
            ownerChanged |= changesOwner(*event);
        if (xcb_connection_has_error(m_connection->get())) {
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
