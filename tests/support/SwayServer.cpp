#include "support/SwayServer.h"

#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace pastiva::test {

namespace {

// The unprivileged user the compositor runs as when the tests run as root.
constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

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
    if (!prepareFolder())
        return;
    const bool root = ::geteuid() == 0;
    QProcessEnvironment environment;
    environment.insert(u"PATH"_s, u"/usr/local/bin:/usr/bin:/bin"_s);
    environment.insert(u"HOME"_s, m_folder);
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_folder);
    environment.insert(u"WLR_BACKENDS"_s, u"headless"_s);
    environment.insert(u"WLR_LIBINPUT_NO_DEVICES"_s, u"1"_s);
    environment.insert(u"WLR_RENDERER"_s, u"pixman"_s);
    m_sway.setProcessEnvironment(environment);
    m_sway.setChildProcessModifier([root] {
        // A crashed test must not leave its compositor behind.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0))
            std::_Exit(127);
    });
    m_sway.setStandardOutputFile(m_folder + u"/sway.log"_s);
    m_sway.setStandardErrorFile(m_folder + u"/sway.log"_s, QIODevice::Append);
    m_sway.start(sway, {u"-c"_s, m_folder + u"/config"_s});
    if (!m_sway.waitForStarted(5000)) {
        m_error = u"sway did not start: "_s + m_sway.errorString();
        return;
    }
    QString socket;
    const bool up = waitFor(
        [&] {
            if (m_sway.state() == QProcess::NotRunning)
                return true;
            const auto sockets = QDir(m_folder).entryList({u"wayland-*"_s}, QDir::System);
            for (const auto &name : sockets) {
                if (!name.endsWith(u".lock"_s))
                    socket = m_folder + u'/' + name;
            }
            return !socket.isEmpty();
        },
        10000);
    if (!up || socket.isEmpty()) {
        QFile log(m_folder + u"/sway.log"_s);
        log.open(QIODevice::ReadOnly);
        m_error = u"sway did not open a Wayland socket: "_s + QString::fromUtf8(log.readAll().right(600));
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
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
    qputenv("WAYLAND_DISPLAY", m_savedWaylandDisplay);
    if (!m_savedDisplay.isEmpty())
        qputenv("DISPLAY", m_savedDisplay);
}

bool SwayServer::prepareFolder()
{
    // Under /tmp, not the test's temporary home, which "nobody" cannot enter.
    QByteArray folder = "/tmp/pastiva-sway-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        m_error = u"cannot make the compositor's runtime folder"_s;
        return false;
    }
    m_folder = QString::fromLocal8Bit(folder);
    QFile config(m_folder + u"/config"_s);
    if (!config.open(QIODevice::WriteOnly)) {
        m_error = u"cannot write the compositor's configuration"_s;
        return false;
    }
    config.write("output HEADLESS-1 resolution 1280x800\nxwayland disable\n");
    config.close();
    if (::geteuid() == 0) {
        for (const auto &path : {m_folder, config.fileName()}) {
            if (::chown(QFile::encodeName(path).constData(), nobody, nogroup) != 0) {
                m_error = u"cannot hand the compositor's runtime folder to nobody"_s;
                return false;
            }
        }
    }
    return true;
}

} // namespace pastiva::test
