/*
 * Opens xcb connections under one process-wide mutex, held until xcb_connect() returns.
 */
#include "platform/x11/X11Display.h"

#include <mutex>

namespace pastiva::x11 {

xcb_connection_t *connectToDisplay(const char *display, int *screen)
{
    static std::mutex connecting;
    const std::lock_guard lock(connecting);
    return xcb_connect(display, screen);
}

} // namespace pastiva::x11
