/*
 * Checks which rectangle X11Screens reports for the front window, on private Xvfb servers. One
 * test runs openbox with a real X11WindowFocus, so the frame is the one a live window manager
 * made. The other has no window manager: it writes the root and window properties itself and names
 * the active window through a fake focus. The server comes first in both tests, since the
 * connection and the helper windows made after it need a running display.
 */
#include "platform/x11/X11Screens.h"

#include "platform/fake/FakeWindowFocus.h"
#include "platform/freedesktop/DesktopEntries.h"
#include "platform/x11/HelperWindow.h"
#include "platform/x11/WindowConnection.h"
#include "platform/x11/X11WindowFocus.h"
#include "support/XvfbServer.h"

#include <QMargins>

#include <gtest/gtest.h>

#include <map>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A helper that got no window is reported but still returned, because EXPECT_NE does not end the
// test; the pointer is never null, though its id() may be 0.
std::unique_ptr<test::HelperWindow> window(const QStringList &arguments)
{
    auto helper = std::make_unique<test::HelperWindow>(u"test_window"_s, arguments);
    EXPECT_NE(helper->id(), 0u);
    return helper;
}

// The flag is followed by x, y, width and height: QRect(120, 90, 300, 200) becomes --geometry 120
// 90 300 200.
QStringList geometry(const QRect &rect)
{
    return {u"--geometry"_s, QString::number(rect.x()), QString::number(rect.y()), QString::number(rect.width()),
        QString::number(rect.height())};
}

// Window manager state as a test sets it, on a display without one.
class WindowManagerState {
public:
    explicit WindowManagerState(const x11::WindowConnection &connection)
        : m_connection(connection)
    {
    }
    // Replaces the whole property, so a later call for the same name leaves nothing of the earlier
    // values.
    void set(xcb_window_t window, const char *property, const QList<quint32> &values, xcb_atom_t type)
    {
        // The length counts 32-bit items, not bytes: four frame extents pass 4.
        xcb_change_property(m_connection.get(), XCB_PROP_MODE_REPLACE, window, m_connection.atom(property), type, 32,
            uint32_t(values.size()), values.data());
        // xcb only queues the request above, and callers query the state right after this returns,
        // so it must not stay in the buffer.
        m_connection.sync();
    }
    void remove(xcb_window_t window, const char *property)
    {
        xcb_delete_property(m_connection.get(), window, m_connection.atom(property));
        m_connection.sync();
    }
    // Asks the server anew at each call. Viewable means that the window and all its ancestors are
    // mapped; a request that fails brings no reply and counts as not viewable.
    bool isViewable(xcb_window_t window) const
    {
        xcb_connection_t *c = m_connection.get();
        const x11::XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

private:
    // A reference, so the connection has to outlive this object.
    const x11::WindowConnection &m_connection;
};

TEST(X11ScreensTest, FramesTheActiveWindowAsTheWindowManagerPlacedIt)
{
    test::XvfbServer server(test::XvfbServer::WindowManager::openbox);
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const x11::WindowConnection connection;
    freedesktop::DesktopEntries entries;
    x11::X11WindowFocus focus(entries);
    const x11::X11Screens screens(focus);
    EXPECT_EQ(screens.frontWindowFrame(), std::nullopt) << "no window is active yet";

    const QRect requested(120, 90, 300, 200);
    const auto helper = window(geometry(requested));
    ASSERT_TRUE(focus.waitUntilActive(helper->id(), 10s));
    QList<quint32> extents;
    // openbox sets the extents in its own time, hence the polling. Their order is left, right,
    // top, bottom, so extents[2] is the title bar's side. With 1, 1, 20, 5 the expected frame
    // would be 302 by 225 at 120, 90.
    ASSERT_TRUE(test::waitFor([&] {
        extents = connection.propertyList32(helper->id(), connection.atom("_NET_FRAME_EXTENTS"));
        return extents.size() == 4 && extents[2] > 0;
    })) << "openbox decorates the window";
    // The frame's corner is where the window asked to be; the client sits
    // inside it, below the title bar.
    const QRectF expected(
        requested.topLeft(), requested.size() + QSize(int(extents[0] + extents[1]), int(extents[2] + extents[3])));
    // The wait lets the frame settle; the second reading is there to put the actual numbers into
    // the failure message, with an empty rectangle for no frame.
    EXPECT_TRUE(test::waitFor([&] { return screens.frontWindowFrame() == expected; }));
    const QRectF frame = screens.frontWindowFrame().value_or(QRectF());
    EXPECT_EQ(frame, expected) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                               << frame.height();
}

TEST(X11ScreensTest, FallsBackOnTheTopmostShownWindowOfTheSameProcess)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const x11::WindowConnection connection;
    WindowManagerState manager(connection);
    FakeWindowFocus focus;
    const x11::X11Screens screens(focus);

    // The claimed process number is what ties windows together here: five of the six say 4242, the
    // last says 5000.
    const QStringList application{u"--pid"_s, u"4242"_s};
    const QRect lower(100, 100, 200, 100), upper(300, 200, 150, 80), elsewhere(50, 50, 100, 100),
        other(400, 300, 120, 60);
    // Bottom to top, as the stacking list runs.
    std::map<QString, std::unique_ptr<test::HelperWindow>> windows;
    // The map sorts by name, so its order says nothing about stacking; that comes from the list
    // written to the root window below.
    windows[u"lower"_s] = window(application + geometry(lower));
    windows[u"upper, on every desktop"_s] = window(application + geometry(upper));
    windows[u"on another desktop"_s] = window(application + geometry(elsewhere));
    windows[u"hidden"_s] = window(application + QStringList{u"--unmapped"_s});
    windows[u"the desktop"_s] = window(application + geometry({0, 0, 1024, 768}));
    windows[u"another process"_s] = window(QStringList{u"--pid"_s, u"5000"_s} + geometry(other));
    // at() throws on a misspelt name, where operator[] would insert a null helper and then
    // dereference it.
    const auto id = [&](const char16_t *name) { return windows.at(QString::fromUtf16(name))->id(); };
    // "hidden" is left out: it is never mapped, so waiting for it would run out.
    for (const auto *name :
        {u"lower", u"upper, on every desktop", u"on another desktop", u"the desktop", u"another process"})
        ASSERT_TRUE(test::waitFor([&] { return manager.isViewable(id(name)); }));

    const xcb_window_t root = connection.root();
    // Four windows lie above "upper, on every desktop", each unfit for a reason of its own:
    // another desktop, unmapped, the desktop's type, another process. Taking simply the topmost
    // would give a wrong answer.
    manager.set(root, "_NET_CLIENT_LIST_STACKING",
        {id(u"lower"), id(u"upper, on every desktop"), id(u"on another desktop"), id(u"hidden"), id(u"the desktop"),
            id(u"another process")},
        XCB_ATOM_WINDOW);
    manager.set(root, "_NET_CURRENT_DESKTOP", {0}, XCB_ATOM_CARDINAL);
    // 0xffffffff is the value for a window shown on all desktops, so it counts as shown on desktop
    // 0.
    manager.set(id(u"upper, on every desktop"), "_NET_WM_DESKTOP", {0xffffffff}, XCB_ATOM_CARDINAL);
    manager.set(id(u"upper, on every desktop"), "_NET_FRAME_EXTENTS", {2, 3, 20, 4}, XCB_ATOM_CARDINAL);
    manager.set(id(u"on another desktop"), "_NET_WM_DESKTOP", {1}, XCB_ATOM_CARDINAL);
    manager.set(
        id(u"the desktop"), "_NET_WM_WINDOW_TYPE", {connection.atom("_NET_WM_WINDOW_TYPE_DESKTOP")}, XCB_ATOM_ATOM);

    // The property lists left, right, top, bottom, while QMargins takes left, top, right, bottom.
    // The client at 300, 200 measuring 150 by 80 thus has a frame at 298, 180 measuring 155 by
    // 104.
    const QRectF upperFrame = QRectF(upper.marginsAdded(QMargins(2, 20, 3, 4)));
    const struct {
        const char16_t *front;
        std::optional<QRectF> expected;
    } cases[] = {
        {u"another process", QRectF(other)},
        {u"lower", QRectF(lower)},
        {u"hidden", upperFrame},
        {u"the desktop", upperFrame},
        {u"on another desktop", upperFrame},
    };
    // The first two windows are usable and give their own frames, "lower" even though "upper" lies
    // above it. The other three cannot be used themselves and fall back on the topmost shown
    // window of process 4242.
    for (const auto &c : cases) {
        focus.setActiveWindow(id(c.front));
        EXPECT_EQ(screens.frontWindowFrame(), c.expected) << "front: " << QString::fromUtf16(c.front).toStdString();
    }

    // The current desktop is still 0, so the upper window drops out and the next fitting one down
    // the list is "lower".
    manager.set(id(u"upper, on every desktop"), "_NET_WM_DESKTOP", {1}, XCB_ATOM_CARDINAL);
    focus.setActiveWindow(id(u"hidden"));
    EXPECT_EQ(screens.frontWindowFrame(), QRectF(lower)) << "the upper window went to another desktop";
    // "lower" is still shown, but without a process number nothing links the hidden window to it.
    manager.remove(id(u"hidden"), "_NET_WM_PID");
    EXPECT_EQ(screens.frontWindowFrame(), std::nullopt) << "a hidden window of no known process";
    focus.setActiveWindow(std::nullopt);
    EXPECT_EQ(screens.frontWindowFrame(), std::nullopt);
}

} // namespace
