/*
 * Tells whether a compositor is running by asking the server who owns the selection for the
 * connection's screen.
 */
#include "platform/x11/X11Compositor.h"

#include "platform/x11/WindowConnection.h"

namespace pastiva::x11 {

X11Compositor::X11Compositor()
    : m_connection(std::make_unique<WindowConnection>())
{
}

X11Compositor::~X11Compositor() = default;

bool X11Compositor::isCompositing() const
{
    if (!m_connection->isValid())
        return false;
    // Screen 0 gives "_NET_WM_CM_S0".
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(m_connection->screenNumber());
    xcb_connection_t *connection = m_connection->get();
    const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, m_connection->atom(name.constData())), nullptr));
    // No reply counts the same as no owner: not compositing.
    return owner && owner->owner != XCB_NONE;
}

} // namespace pastiva::x11
