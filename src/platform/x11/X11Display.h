#pragma once

#include <xcb/xcb.h>

namespace pastiva::x11 {

// xcb_connect, one at a time in the whole program: it looks up the X
// authority file through libXau, whose XauFileName() frees and allocates a
// shared buffer without a lock (two connects at once leaked it, or freed it
// twice). Every connection of ours is made through here.
xcb_connection_t *connectToDisplay(const char *display, int *screen);

} // namespace pastiva::x11
