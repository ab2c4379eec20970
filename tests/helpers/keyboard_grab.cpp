// Takes the whole keyboard, as a window manager does while one of its own key
// bindings or menus runs: keys pressed and released meanwhile reach no other
// window. Prints the root window's id once the keyboard is held and lets go
// when its input closes.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    bool grabbed = false;
    // Another client's grab ends soon: a few tries.
    for (int attempt = 0; attempt < 100 && !grabbed; ++attempt) {
        auto *reply = xcb_grab_keyboard_reply(connection,
            xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        if (!grabbed)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!grabbed) {
        std::fprintf(stderr, "cannot grab the keyboard\n");
        return 1;
    }
    std::printf("%u\n", root);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) { }
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_flush(connection);
    xcb_disconnect(connection);
    return 0;
}
