#include "platform/x11/X11Display.h"

#include <xcb/xcb.h>

namespace pastiva::x11 {

bool canConnectToDisplay(QString *error)
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        *error = QStringLiteral("no X display: DISPLAY is not set");
        return false;
    }
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const int failure = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (failure != 0) {
        *error = QStringLiteral("cannot connect to the X display \"%1\"").arg(QString::fromLocal8Bit(display));
        return false;
    }
    return true;
}

} // namespace pastiva::x11
