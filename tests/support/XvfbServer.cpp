#include "support/XvfbServer.h"

#include <QThread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace pastiva::test {

XvfbServer::XvfbServer(WindowManager windowManager)
    : m_savedDisplay(qgetenv("DISPLAY"))
{
    int fds[2];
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
    m_server.start(QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
            QStringLiteral("-noreset")});
    ::close(fds[1]);
    if (!m_server.waitForStarted(5000)) {
        ::close(fds[0]);
        m_error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return;
    }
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
    qputenv("DISPLAY", m_display.toLatin1());

    if (windowManager == WindowManager::openbox) {
        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windowManager.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        m_windowManager.waitForStarted(5000);
        QThread::msleep(300); // let it take over the root window before tests map windows
    }
}

XvfbServer::~XvfbServer()
{
    kill();
    qputenv("DISPLAY", m_savedDisplay);
}

void XvfbServer::kill()
{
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
