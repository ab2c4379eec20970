/*
 * Runs a GNOME Shell session through a script, waits until it can be used and points this
 * process's environment at it. The constructor saves the variables, makes the folder, starts the
 * script and polls; the first failure leaves m_error set and m_running false. readySoFar() gathers
 * the session's addresses from files as they appear in the folder. After that, key chords, text
 * and code go over D-Bus to the test bed in the session. The destructor ends the session, then
 * drops the connection, the folder and the variables.
 */
#include "support/GnomeShell.h"

#include "support/Unprivileged.h"
#include "support/Wait.h"

#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace pastiva::test {

namespace {

const QString testBedService = u"com.norvell.Pastiva.TestBed"_s;
const QString testBedPath = u"/com/norvell/Pastiva/TestBed"_s;
const QString testBedInterface = u"com.norvell.Pastiva.TestBed"_s;

// A slow machine (two cores, other tests running) takes several seconds.
constexpr int startTimeoutMs = 90000;

QString sessionScript()
{
    return QStringLiteral(PASTIVA_TEST_SOURCES "/support/gnome-shell/session.sh");
}

} // namespace

GnomeShell::GnomeShell(const QStringList &extensions)
{
    // Comes before any early return, because the destructor restores the variables however far the
    // constructor got. m_wasSet keeps a variable that was set but empty apart from one that was
    // not set.
    for (std::size_t i = 0; i < exported.size(); ++i) {
        m_wasSet[i] = qEnvironmentVariableIsSet(exported[i]);
        m_saved[i] = qgetenv(exported[i]);
    }
    if (QStandardPaths::findExecutable(u"gnome-shell"_s).isEmpty()) {
        m_error = u"gnome-shell is not installed (scripts/install-deps.sh installs it)"_s;
        return;
    }
    m_installed = true;
    if (!prepareFolder())
        return;
    // Starts empty and gets just these two variables, so nothing of the surrounding desktop leaks
    // into the session.
    QProcessEnvironment environment;
    environment.insert(u"PATH"_s, u"/usr/local/bin:/usr/bin:/bin"_s);
    environment.insert(u"LANG"_s, u"C.UTF-8"_s);
    m_session.setProcessEnvironment(environment);
    m_session.setChildProcessModifier(childOfTheTest());
    m_session.setStandardOutputFile(m_folder + u"/session.log"_s);
    m_session.setStandardErrorFile(m_folder + u"/session.log"_s, QIODevice::Append);
    // The script gets the folder first and then the extensions, as absolute paths that hold in
    // whatever directory it works.
    QStringList arguments{m_folder};
    for (const auto &extension : extensions)
        arguments << QDir(extension).absolutePath();
    m_session.start(u"/bin/sh"_s, QStringList{sessionScript()} + arguments);
    if (!m_session.waitForStarted(5000)) {
        m_error = u"the GNOME session script did not start: "_s + m_session.errorString();
        return;
    }
    if (!waitUntilReady())
        return;
    m_running = true;
    exportEnvironment();
}

GnomeShell::~GnomeShell()
{
    // The processes go first: while they run, they could still write into the folder removed
    // below.
    stop();
    if (!m_busName.isEmpty())
        QDBusConnection::disconnectFromBus(m_busName);
    removeFolder();
    for (std::size_t i = 0; i < exported.size(); ++i) {
        if (m_wasSet[i])
            qputenv(exported[i], m_saved[i]);
        else
            qunsetenv(exported[i]);
    }
}

void GnomeShell::stop()
{
    m_running = false;
    if (m_session.state() == QProcess::NotRunning)
        return;
    // If the script has not ended 15 seconds later, the Shell is killed by its own number, since
    // killing the script alone would not end it.
    m_session.terminate(); // the script passes it on to the Shell alone
    if (!m_session.waitForFinished(15000)) {
        // 0 means that the number was never read, and kill() with 0 would signal this process's
        // whole group.
        if (m_shellPid > 0)
            ::kill(static_cast<pid_t>(m_shellPid), SIGKILL);
        m_session.kill();
        m_session.waitForFinished(5000);
    }
}

void GnomeShell::removeFolder()
{
    if (m_folder.isEmpty())
        return;
    // The session's services end on their own once its bus is gone, and one
    // of them may make its runtime folder again meanwhile: removed until it
    // stays gone for a moment.
    QDir folder(m_folder);
    // The wait ends as soon as the folder is back, and the next round removes it again. If it
    // stays gone, one round of 300 ms is enough; after four rounds the loop gives up.
    for (int attempt = 0; attempt < 4 && folder.exists(); ++attempt) {
        folder.removeRecursively();
        waitFor([&] { return folder.exists(); }, 300);
    }
}

bool GnomeShell::prepareFolder()
{
    m_folder = desktopFolder("gnome");
    if (m_folder.isEmpty()) {
        m_error = u"cannot make the Shell's folder"_s;
        return false;
    }
    if (!handToTheDesktop(m_folder)) {
        m_error = u"cannot hand the Shell's folder to nobody"_s;
        return false;
    }
    return true;
}

// A file that cannot be opened reads as empty, so the polling treats "not there yet" and "still
// empty" alike.
QString GnomeShell::readFile(const QString &name) const
{
    QFile file(m_folder + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString GnomeShell::log() const
{
    return readFile(u"session.log"_s) + readFile(u"shell.log"_s);
}

// Ready once the Shell runs with its session bus, Xwayland's display is
// chosen, and the test bed says start-up is over and the overview gone.
bool GnomeShell::readySoFar()
{
    // Each value is read only while it is missing, so what one poll found is kept for the next.
    if (m_sessionBus.isEmpty())
        m_sessionBus = readFile(u"session-bus"_s).trimmed();
    // An empty or unreadable number converts to 0, which leaves it to be tried again.
    if (m_shellPid == 0)
        m_shellPid = readFile(u"shell.pid"_s).trimmed().toLongLong();
    if (m_x11Display.isEmpty()) {
        // Captures the colon and the digits: "Using public X11 display :1" gives ":1".
        static const QRegularExpression displayLine(u"Using public X11 display (:\\d+)"_s);
        const auto match = displayLine.match(readFile(u"shell.log"_s));
        if (match.hasMatch())
            m_x11Display = match.captured(1);
    }
    if (m_xauthority.isEmpty()) {
        // The name begins with a dot, so the listing finds it only with QDir::Hidden.
        const auto cookies
            = QDir(m_folder + u"/runtime"_s).entryList({u".mutter-Xwaylandauth.*"_s}, QDir::Files | QDir::Hidden);
        if (!cookies.isEmpty())
            m_xauthority = m_folder + u"/runtime/"_s + cookies.first();
    }
    const QString socket = m_folder + u"/runtime/wayland-gnome"_s;
    if (m_sessionBus.isEmpty() || m_x11Display.isEmpty() || m_xauthority.isEmpty() || !QFile::exists(socket))
        return false;
    m_waylandSocket = socket;
    if (m_busName.isEmpty()) {
        // Qt keeps connections by name, and a name used again would give the old connection.
        // Counting gives a second session in the same process gnome-shell-session-2.
        static int count = 0;
        m_busName = u"gnome-shell-session-%1"_s.arg(++count);
        QDBusConnection::connectToBus(m_sessionBus, m_busName);
    }
    const auto call = QDBusMessage::createMethodCall(testBedService, testBedPath, testBedInterface, u"Ready"_s);
    // While the test bed is not on the bus yet, the call brings an error; that counts as not
    // ready, and the next poll asks again.
    const QDBusReply<bool> ready = bus().call(call, QDBus::Block, 2000);
    return ready.isValid() && ready.value();
}

bool GnomeShell::waitUntilReady()
{
    // A session that ended also stops the wait, so a failed start is reported at once and not
    // after the full 90 seconds. The state is then checked again to tell the two outcomes apart.
    const bool ready
        = waitFor([&] { return m_session.state() == QProcess::NotRunning || readySoFar(); }, startTimeoutMs);
    if (ready && m_session.state() != QProcess::NotRunning)
        return true;
    // log() puts the Shell's own log last, so the final 1500 characters come from there first.
    m_error = u"gnome-shell did not come up (%1): "_s.arg(
                  m_session.state() == QProcess::NotRunning ? u"it ended"_s : u"not ready in time"_s)
        + log().right(1500);
    return false;
}

void GnomeShell::exportEnvironment()
{
    // These hold for the whole process, so whatever is to use the session must connect after this
    // point.
    qputenv("WAYLAND_DISPLAY", m_waylandSocket.toUtf8());
    qputenv("DISPLAY", m_x11Display.toUtf8());
    qputenv("XAUTHORITY", m_xauthority.toUtf8());
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_sessionBus.toUtf8());
    qputenv("XDG_SESSION_TYPE", "wayland");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
}

QDBusConnection GnomeShell::bus() const
{
    return QDBusConnection(m_busName);
}

bool GnomeShell::pressChord(const QStringList &keys)
{
    auto call = QDBusMessage::createMethodCall(testBedService, testBedPath, testBedInterface, u"PressChord"_s);
    call << keys;
    // A call that runs out of time also comes back as an error message, so it fails here like a
    // refused one.
    const auto reply = bus().call(call, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        m_error = reply.errorName() + u": "_s + reply.errorMessage();
        return false;
    }
    return true;
}

bool GnomeShell::typeText(const QString &text)
{
    auto call = QDBusMessage::createMethodCall(testBedService, testBedPath, testBedInterface, u"TypeText"_s);
    call << text;
    const auto reply = bus().call(call, QDBus::Block, 30000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        m_error = reply.errorName() + u": "_s + reply.errorMessage();
        return false;
    }
    return true;
}

QString GnomeShell::evaluate(const QString &code, bool *ok)
{
    auto call = QDBusMessage::createMethodCall(testBedService, testBedPath, testBedInterface, u"Eval"_s);
    call << code;
    const auto reply = bus().call(call, QDBus::Block, 10000);
    // An answer holds two values: whether the code ran, and its result as text.
    const bool answered = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2;
    if (ok)
        *ok = answered && reply.arguments().at(0).toBool();
    // The error text is returned in the result's place, so only `ok` tells the two apart.
    if (!answered)
        return reply.errorMessage();
    return reply.arguments().at(1).toString();
}

QString GnomeShell::focusedWindowClass()
{
    // With no window focused the expression gives an empty string; calling get_wm_class() on null
    // would throw.
    return evaluate(u"global.display.focus_window ? global.display.focus_window.get_wm_class() : ''"_s);
}

} // namespace pastiva::test
