/*
 * Checks that one compositor object, created before there is a manager, changes its answer as a
 * second X client takes the selection and then disconnects.
 */
#include "platform/x11/X11Compositor.h"

#include "support/Wait.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

using namespace pastiva;

namespace {

// A compositing manager, as far as others can tell: the owner of the
// screen's _NET_WM_CM_S selection.
TEST(X11CompositorTest, SeesACompositingManagerComeAndGo)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    x11::X11Compositor compositor;
    EXPECT_FALSE(compositor.isCompositing());

    int screenNumber = 0;
    xcb_connection_t *manager = xcb_connect(nullptr, &screenNumber);
    ASSERT_EQ(xcb_connection_has_error(manager), 0);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(manager)).data;
    const xcb_window_t window = xcb_generate_id(manager);
    // Never mapped: the window exists only because a selection needs one as its owner.
    xcb_create_window(manager, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
        XCB_COPY_FROM_PARENT, 0, nullptr);
    const char *name = "_NET_WM_CM_S0";
    // The 0 (only_if_exists) makes the server create the atom if nobody has interned it yet.
    xcb_intern_atom_reply_t *atom
        = xcb_intern_atom_reply(manager, xcb_intern_atom(manager, 0, uint16_t(std::strlen(name)), name), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_set_selection_owner(manager, window, atom->atom, XCB_CURRENT_TIME);
    std::free(atom);
    // The server handles a connection's requests in order, so this reply means the ownership
    // request before it was processed; the next check does not poll.
    std::free(xcb_get_input_focus_reply(manager, xcb_get_input_focus(manager), nullptr)); // handled by now
    EXPECT_TRUE(compositor.isCompositing());

    // Disconnecting destroys the window, which leaves the selection without an owner; no round
    // trip is possible on a closed connection, hence the polling.
    xcb_disconnect(manager); // the manager quits
    EXPECT_TRUE(test::waitFor([&] { return !compositor.isCompositing(); }));
}

} // namespace
