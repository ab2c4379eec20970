#include "platform/x11/X11DisplayCheck.h"

#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace pastiva;

namespace {

constexpr char markName[] = "PASTIVA_TEST_MARK";

xcb_atom_t markAtom(xcb_connection_t *connection)
{
    auto *reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(markName), markName), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Another client that puts a property on the root window and leaves. A server
// that resets loses its root window's properties.
void markRootWindow()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, markAtom(connection), XCB_ATOM_STRING, 8, 1, "x");
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_disconnect(connection);
}

bool rootWindowMarked()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    bool marked = false;
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        auto *reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, markAtom(connection), XCB_ATOM_STRING, 0, 1), nullptr);
        marked = reply && xcb_get_property_value_length(reply) == 1;
        std::free(reply);
    }
    xcb_disconnect(connection);
    return marked;
}

TEST(X11DisplayCheckTest, ConnectsOnlyWhereAServerRuns)
{
    {
        test::XvfbServer server;
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        const x11::X11DisplayCheck check;
        EXPECT_TRUE(check.succeeded()) << check.error().toStdString();
    }
    qputenv("DISPLAY", ":999");
    {
        const x11::X11DisplayCheck check;
        EXPECT_FALSE(check.succeeded());
        EXPECT_TRUE(check.error().contains(u":999"));
    }
    qunsetenv("DISPLAY");
    const x11::X11DisplayCheck check;
    EXPECT_FALSE(check.succeeded());
    EXPECT_TRUE(check.error().contains(u"DISPLAY is not set"));
}

// On a server that resets when its last client leaves, the check is that
// client until it ends: a connection made only to check, closed at once,
// let the server reset and refuse the program's next connection meanwhile.
TEST(X11DisplayCheckTest, KeepsAServerThatResetsFromResettingWhileItLives)
{
    test::XvfbServer server(test::XvfbServer::WindowManager::none, test::XvfbServer::Reset::whenLastClientLeaves);
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const x11::X11DisplayCheck check;
    ASSERT_TRUE(check.succeeded()) << check.error().toStdString();
    markRootWindow();
    EXPECT_TRUE(rootWindowMarked()) << "the server reset";
}

} // namespace
