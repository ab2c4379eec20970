/*
 * Starts gnome-keyring-daemon on a private bus with its files in a temporary folder, and waits
 * until the secrets service is registered there. The constructor reports failure only through
 * isRunning(), so a test asks that first. lock() reaches the daemon over the private bus directly,
 * whether or not useAsSessionBus() was called.
 */
#include "support/GnomeKeyring.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QThread>

namespace pastiva::test {

using namespace Qt::StringLiterals;

namespace {

const QString service = u"org.freedesktop.secrets"_s;

} // namespace

GnomeKeyring::GnomeKeyring(const QByteArray &password)
{
    // The home, data and runtime folders all move to the temporary one, which keeps the user's own
    // keyrings out of the test.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_bus.address());
    environment.insert(u"HOME"_s, m_home.path());
    environment.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"data"_s));
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_home.path());
    environment.remove(u"GNOME_KEYRING_CONTROL"_s);
    m_daemon.setProcessEnvironment(environment);
    endWithTheTest(m_daemon);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(u"gnome-keyring-daemon"_s, {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
    if (!m_daemon.waitForStarted(10000))
        return;
    // --unlock reads the password from its input up to the end.
    // Written out before waiting: the loop below runs no event loop.
    m_daemon.write(password);
    m_daemon.waitForBytesWritten(5000);
    m_daemon.closeWriteChannel();
    auto bus = m_bus.connect();
    const QDeadlineTimer deadline(20000);
    // Gives up early if the daemon ends; otherwise it asks every 20 ms for up to 20 seconds.
    while (!deadline.hasExpired() && m_daemon.state() == QProcess::Running) {
        if (bus.interface()->isServiceRegistered(service)) {
            m_running = true;
            return;
        }
        QThread::msleep(20);
    }
}

GnomeKeyring::~GnomeKeyring()
{
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

// m_running records that the service was seen once; the process state covers a daemon that has
// ended since.
bool GnomeKeyring::isRunning() const
{
    return m_running && m_daemon.state() == QProcess::Running;
}

void GnomeKeyring::useAsSessionBus() const
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
}

bool GnomeKeyring::lock()
{
    auto call = QDBusMessage::createMethodCall(
        service, u"/org/freedesktop/secrets"_s, u"org.freedesktop.Secret.Service"_s, u"Lock"_s);
    // The method takes an array of object paths, so the list needs that exact type; plain strings
    // would give another signature.
    call << QVariant::fromValue(
        QList<QDBusObjectPath>{QDBusObjectPath(u"/org/freedesktop/secrets/collection/login"_s)});
    // True means that the call was answered without an error; which objects the reply lists is not
    // looked at.
    return m_bus.connect().call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}

} // namespace pastiva::test
