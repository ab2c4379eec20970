#include "platform/x11/X11Display.h"

#include <mutex>

namespace pastiva::x11 {

xcb_connection_t *connectToDisplay(const char *display, int *screen)
{
    static std::mutex connecting;
    const std::lock_guard lock(connecting);
    return xcb_connect(display, screen);
}

bool canConnectToDisplay(QString *error)
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        *error = QStringLiteral("no X display: DISPLAY is not set");
        return false;
    }
    xcb_connection_t *connection = connectToDisplay(display.constData(), nullptr);
    const int failure = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (failure != 0) {
        *error = QStringLiteral("cannot connect to the X display \"%1\"").arg(QString::fromLocal8Bit(display));
        return false;
    }
    return true;
}

} // namespace pastiva::x11
