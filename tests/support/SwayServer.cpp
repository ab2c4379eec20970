/*
 * Starts a headless sway in a folder of its own, waits until a Wayland client can use it, and
 * points the process's environment at its socket until the object goes away. The constructor runs
 * in a fixed order: find the program, prepare the folder, start the process, poll the socket, and
 * change the environment last. A step that fails leaves its reason in m_error and returns with
 * m_socket still empty, which is what isRunning() looks at. The destructor therefore has to cope
 * with a start that stopped at any of these steps.
 */
#include "support/SwayServer.h"

#include "support/Unprivileged.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace pastiva::test {

namespace {

// The globals the Wayland tests bind.
const std::array<const char *, 2> requiredGlobals{"wl_seat", "zwp_virtual_keyboard_manager_v1"};
// One of these two is enough, while the list above is needed in full: a compositor with only
// ext_data_control_manager_v1 passes.
const std::array<const char *, 2> dataControlGlobals{"zwlr_data_control_manager_v1", "ext_data_control_manager_v1"};

struct Announced {
    QSet<QByteArray> interfaces;
};

// Called for each global while the roundtrip below runs. The name is copied because libwayland's
// string does not outlive the callback.
void announce(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    static_cast<Announced *>(data)->interfaces.insert(QByteArray(interface));
}

// Does nothing, but must exist: libwayland aborts the client when an event arrives whose listener
// entry is null.
void unannounce(void *, wl_registry *, uint32_t) { }

const wl_registry_listener registryListener{announce, unannounce};

// Whether a client connecting to `socket` now is accepted and sees every
// global the tests need.
bool announcesEveryGlobal(const QString &socket)
{
    wl_display *display = wl_display_connect(QFile::encodeName(socket).constData());
    if (!display)
        return false;
    Announced announced;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &announced);
    // The server handles requests in order, so once the roundtrip is answered the globals it had
    // at that moment have been announced. A negative result means the connection broke.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    const auto has = [&](const char *name) { return announced.interfaces.contains(QByteArray(name)); };
    return answered && std::all_of(requiredGlobals.begin(), requiredGlobals.end(), has)
        && std::any_of(dataControlGlobals.begin(), dataControlGlobals.end(), has);
}

} // namespace

SwayServer::SwayServer()
    : m_savedWaylandDisplay(qgetenv("WAYLAND_DISPLAY"))
    , m_savedDisplay(qgetenv("DISPLAY"))
{
    const QString sway = QStandardPaths::findExecutable(u"sway"_s);
    if (sway.isEmpty()) {
        m_error = u"sway is not installed (scripts/install-deps.sh installs it)"_s;
        return;
    }
    m_installed = true;
    if (!prepareFolder())
        return;
    // Built from nothing instead of from the test's own environment, so sway inherits no
    // WAYLAND_DISPLAY or DISPLAY that would lead it to another desktop.
    QProcessEnvironment environment;
    environment.insert(u"PATH"_s, u"/usr/local/bin:/usr/bin:/bin"_s);
    environment.insert(u"HOME"_s, m_folder);
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_folder);
    environment.insert(u"WLR_BACKENDS"_s, u"headless"_s);
    environment.insert(u"WLR_LIBINPUT_NO_DEVICES"_s, u"1"_s);
    environment.insert(u"WLR_RENDERER"_s, u"pixman"_s);
    m_sway.setProcessEnvironment(environment);
    // Must be set before start(): it runs in the child just before sway is executed.
    m_sway.setChildProcessModifier(childOfTheTest());
    m_sway.setStandardOutputFile(m_folder + u"/sway.log"_s);
    m_sway.setStandardErrorFile(m_folder + u"/sway.log"_s, QIODevice::Append);
    m_sway.start(sway, {u"-c"_s, m_folder + u"/config"_s});
    if (!m_sway.waitForStarted(5000)) {
        m_error = u"sway did not start: "_s + m_sway.errorString();
        return;
    }
    QString socket;
    // The socket file is there before the compositor listens on it, and the
    // globals a test binds are announced only once its start-up is done: it is
    // ready when a client connects and sees them.
    const bool up = waitFor(
        [&] {
            // A sway that has died ends the wait at once instead of after 30 seconds. The state is
            // checked again below, since `up` is true in this case too.
            if (m_sway.state() == QProcess::NotRunning)
                return true;
            // QDir::System makes the listing include sockets, which are not regular files. The
            // pattern also matches names such as wayland-1.lock, hence the check on the ending.
            const auto sockets = QDir(m_folder).entryList({u"wayland-*"_s}, QDir::System);
            for (const auto &name : sockets) {
                if (!name.endsWith(u".lock"_s))
                    socket = m_folder + u'/' + name;
            }
            return !socket.isEmpty() && announcesEveryGlobal(socket);
        },
        30000);
    if (!up || m_sway.state() == QProcess::NotRunning) {
        QFile log(m_folder + u"/sway.log"_s);
        log.open(QIODevice::ReadOnly);
        m_error = u"sway did not come up (no socket accepting a client that sees the seat and data control): "_s
            + QString::fromUtf8(log.readAll().right(600));
        return;
    }
    m_socket = socket;
    qputenv("WAYLAND_DISPLAY", m_socket.toUtf8());
    qunsetenv("DISPLAY");
}

SwayServer::~SwayServer()
{
    if (m_sway.state() != QProcess::NotRunning) {
        m_sway.terminate();
        if (!m_sway.waitForFinished(3000)) {
            m_sway.kill();
            m_sway.waitForFinished(3000);
        }
    }
    // The guard matters: QDir takes an empty path as the current directory, which would then be
    // removed. The folder goes only after sway has been told to end, as its log and socket are in
    // it.
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
    qputenv("WAYLAND_DISPLAY", m_savedWaylandDisplay);
    if (!m_savedDisplay.isEmpty())
        qputenv("DISPLAY", m_savedDisplay);
}

// Sets m_folder first, so that the destructor removes the folder even when a later step fails.
bool SwayServer::prepareFolder()
{
    m_folder = desktopFolder("sway");
    if (m_folder.isEmpty()) {
        m_error = u"cannot make the compositor's runtime folder"_s;
        return false;
    }
    QFile config(m_folder + u"/config"_s);
    if (!config.open(QIODevice::WriteOnly)) {
        m_error = u"cannot write the compositor's configuration"_s;
        return false;
    }
    config.write("output HEADLESS-1 resolution 1280x800\nxwayland disable\n");
    config.close();
    // The folder needs handing over as well as the file: mkdtemp opens it to its owner alone, so
    // nobody could neither read the configuration nor create a socket there.
    for (const auto &path : {m_folder, config.fileName()}) {
        if (!handToTheDesktop(path)) {
            m_error = u"cannot hand the compositor's runtime folder to nobody"_s;
            return false;
        }
    }
    return true;
}

} // namespace pastiva::test
