// Maps one top-level window that says what tests tell it to, prints its window
// id (decimal) on a line of its own, and stays until standard input closes.
//
//   test_window [--class INSTANCE CLASS] [--gtk-id ID] [--kde-desktop-file ID] [--pid PID]
//               [--geometry X Y WIDTH HEIGHT] [--unmapped]
//
// The process id (_NET_WM_PID) is its own unless --pid says otherwise. With
// --geometry the window asks the window manager for that place and size (the
// frame's top-left corner at X, Y); --unmapped creates it without showing it.
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

void setText(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const std::string &value)
{
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, window, property, type, 8, uint32_t(value.size()), value.data());
}

} // namespace

int main(int argc, char *argv[])
{
    std::string instance = "test_window";
    std::string className = "Test_window";
    std::string gtkId;
    std::string kdeDesktopFile;
    uint32_t pid = uint32_t(::getpid());
    int16_t x = 10, y = 10;
    uint16_t width = 200, height = 100;
    bool userPosition = false;
    bool mapped = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--class" && i + 2 < argc) {
            instance = argv[++i];
            className = argv[++i];
        } else if (argument == "--gtk-id" && i + 1 < argc) {
            gtkId = argv[++i];
        } else if (argument == "--kde-desktop-file" && i + 1 < argc) {
            kdeDesktopFile = argv[++i];
        } else if (argument == "--pid" && i + 1 < argc) {
            pid = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        } else if (argument == "--geometry" && i + 4 < argc) {
            x = int16_t(std::atoi(argv[++i]));
            y = int16_t(std::atoi(argv[++i]));
            width = uint16_t(std::atoi(argv[++i]));
            height = uint16_t(std::atoi(argv[++i]));
            userPosition = true;
        } else if (argument == "--unmapped") {
            mapped = false;
        } else {
            std::fprintf(stderr, "test_window: unknown argument %s\n", argv[i]);
            return 2;
        }
    }

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "test_window: no X display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    xcb_screen_t *screen = screens.data;

    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->white_pixel};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, x, y, width, height, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);

    const std::string windowClass = instance + '\0' + className + '\0';
    setText(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, windowClass);
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    setText(connection, window, atom(connection, "_NET_WM_NAME"), utf8, "test window " + className);
    if (!gtkId.empty())
        setText(connection, window, atom(connection, "_GTK_APPLICATION_ID"), utf8, gtkId);
    if (!kdeDesktopFile.empty())
        setText(connection, window, atom(connection, "_KDE_NET_WM_DESKTOP_FILE"), utf8, kdeDesktopFile);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    setText(connection, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, host);
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, window, atom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    // Accept focus from the window manager (ICCCM WM_HINTS: input = true).
    const uint32_t hints[9] = {1, 1};
    const xcb_atom_t wmHints = XCB_ATOM_WM_HINTS;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, wmHints, wmHints, 32, 9, hints);

    if (userPosition) {
        // ICCCM WM_NORMAL_HINTS: USPosition | USSize | PPosition | PSize, then
        // the position and size; the default north-west gravity places the
        // frame's corner there.
        uint32_t normalHints[18] = {1 | 2 | 4 | 8, uint32_t(x), uint32_t(y), width, height};
        const xcb_atom_t sizeHints = XCB_ATOM_WM_SIZE_HINTS;
        xcb_change_property(
            connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, sizeHints, 32, 18, normalHints);
    }

    if (mapped)
        xcb_map_window(connection, window);
    xcb_flush(connection);
    std::printf("%u\n", window);
    std::fflush(stdout);

    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) { }
    xcb_disconnect(connection);
    return 0;
}
