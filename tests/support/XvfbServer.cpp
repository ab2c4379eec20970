/*
 * Starts an Xvfb server on a display number that Xvfb picks itself, and openbox on top of it when
 * asked. The number comes back through a pipe, goes into DISPLAY for the test process and its
 * later children, and openbox then finds the server through it. The window manager counts as ready
 * when it has listed a probe window and dropped it again. On failure m_error says why and
 * m_display is empty.
 */
#include "support/XvfbServer.h"

#include "support/Wait.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace pastiva::test {

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    auto *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    // A failed request gives no reply and becomes XCB_ATOM_NONE. The reply is malloc'ed by xcb and
    // belongs to the caller.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
}

bool listsClient(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t clientList, xcb_window_t window)
{
    // The length is counted in units of four bytes, so this reads at most 1024 windows; the value
    // length below is in bytes, so 12 bytes make 3 windows.
    auto *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, clientList, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    bool listed = false;
    if (reply) {
        const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
        const auto count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_window_t));
        listed = std::find(windows, windows + count, window) != windows + count;
    }
    free(reply);
    return listed;
}

// The window manager is ready once it manages a window mapped now: one mapped
// while it is still starting may be left unmanaged or without the focus.
bool waitUntilManaging(const QByteArray &display)
{
    // xcb_connect returns an object even when it fails, so the error is asked for separately and
    // the disconnect below is needed in both cases.
    auto *connection = xcb_connect(display.constData(), nullptr);
    bool ready = false;
    if (!xcb_connection_has_error(connection)) {
        const auto *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const auto clientList = atom(connection, "_NET_CLIENT_LIST");
        const auto probe = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection, probe);
        // Requests wait in xcb's buffer until flushed; the window manager must see the map request
        // before the polling starts.
        xcb_flush(connection);
        ready = waitFor([&] { return listsClient(connection, screen->root, clientList, probe); });
        xcb_destroy_window(connection, probe);
        xcb_flush(connection);
        // Waits for the probe to leave the list too, so that a test does not find a foreign window
        // there.
        ready = ready && waitFor([&] { return !listsClient(connection, screen->root, clientList, probe); });
    }
    xcb_disconnect(connection);
    return ready;
}

} // namespace

XvfbServer::XvfbServer(WindowManager windowManager, Reset reset)
    : m_savedDisplay(qgetenv("DISPLAY"))
{
    int fds[2];
    // Close-on-exec keeps both ends out of other child processes; the modifier below lifts it for
    // the write end in Xvfb alone.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("pipe failed");
        return;
    }
    // Xvfb writes the display number it chose to the given descriptor, which
    // must survive exec in the child.
    m_server.setChildProcessModifier([fds] {
        ::fcntl(fds[1], F_SETFD, 0);
        ::close(fds[0]);
        // A crashed test must not leave its server holding ctest's pipes.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-screen"),
        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")};
    // Without this option an X server resets itself when its last client disconnects.
    if (reset == Reset::never)
        arguments << QStringLiteral("-noreset");
    m_server.start(QStringLiteral("Xvfb"), arguments);
    ::close(fds[1]);
    if (!m_server.waitForStarted(5000)) {
        ::close(fds[0]);
        m_error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return;
    }
    // Reads byte by byte up to the newline. The parent has closed its write end, so if Xvfb exits
    // without reporting, the read meets the end of the pipe instead of blocking. The bytes "99"
    // and a newline become ":99".
    QByteArray number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number.append(c);
    ::close(fds[0]);
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb did not report a display");
        return;
    }
    m_display = u':' + QString::fromLatin1(number);
    // Must be set before openbox starts, because openbox inherits it.
    qputenv("DISPLAY", m_display.toLatin1());

    if (windowManager == WindowManager::openbox) {
        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windowManager.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_windowManager.waitForStarted(5000) || !waitUntilManaging(m_display.toLatin1())) {
            m_error = QStringLiteral("openbox did not take over the screen");
            m_display.clear();
        }
    }
}

bool XvfbServer::waitForWindowManager() const
{
    return waitUntilManaging(m_display.toLatin1());
}

XvfbServer::~XvfbServer()
{
    kill();
    qputenv("DISPLAY", m_savedDisplay);
}

void XvfbServer::kill()
{
    // The window manager goes first, as it is a client of the server. Processes that are not
    // running are skipped, so the destructor can call this again after a test has done so.
    for (auto *process : {&m_windowManager, &m_server}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(3000)) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
    }
}

} // namespace pastiva::test
