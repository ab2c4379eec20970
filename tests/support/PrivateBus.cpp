/*
 * Starts a dbus-daemon on a socket in a temporary directory and hands out connections to it. The
 * constructor writes the configuration, starts the daemon and reads back its address; if any of
 * this fails, the address stays empty. The destructor drops the named connections before it stops
 * the daemon.
 */
#include "support/PrivateBus.h"

#include <QFile>

#include <sys/prctl.h>

#include <csignal>

namespace pastiva::test {

using namespace Qt::StringLiterals;

void endWithTheTest(QProcess &process)
{
    // Runs in the child before exec; the kernel then sends SIGTERM when the parent dies, with no
    // help from a destructor.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

PrivateBus::PrivateBus()
{
    const QString config = m_directory.filePath(u"bus.conf"_s);
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)"
        + QFile::encodeName(m_directory.path()) + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
    file.close();
    endWithTheTest(m_daemon);
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    m_daemon.setStandardErrorFile(QProcess::nullDevice()); // it cannot raise its descriptor limit here
    m_daemon.start(u"dbus-daemon"_s, {u"--config-file="_s + config, u"--print-address"_s, u"--nofork"_s});
    // The daemon prints its address as one line on standard output, so that line also shows that
    // it has started.
    if (m_daemon.waitForReadyRead(10000))
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    for (const auto &name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    stop();
}

void PrivateBus::stop()
{
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

QDBusConnection PrivateBus::connect()
{
    // Shared by all instances, since Qt's connection names are global to the process.
    static int count = 0;
    const QString name = u"private-bus-%1"_s.arg(++count);
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

} // namespace pastiva::test
