/*
 * Opens a connection to $DISPLAY in the constructor and holds either that connection or an error
 * text, never both.
 */
#include "platform/x11/X11DisplayCheck.h"

#include "platform/x11/X11Display.h"

namespace pastiva::x11 {

X11DisplayCheck::X11DisplayCheck()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        m_error = QStringLiteral("no X display: DISPLAY is not set");
        return;
    }
    xcb_connection_t *connection = connectToDisplay(display.constData(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        // xcb_connect() returns an object even when it fails, and that too must be released with
        // xcb_disconnect().
        xcb_disconnect(connection);
        m_error = QStringLiteral("cannot connect to the X display \"%1\"").arg(QString::fromLocal8Bit(display));
        return;
    }
    m_connection = connection;
}

X11DisplayCheck::~X11DisplayCheck()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

} // namespace pastiva::x11
