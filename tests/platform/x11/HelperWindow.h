#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

namespace pastiva::test {

// A window of another process, from a program in tests/helpers that prints
// its window id on its first line and keeps running until its input closes.
class HelperWindow final {
public:
    HelperWindow(const QString &program, const QStringList &arguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Tests run offscreen; the helpers' windows must go to the test's display.
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(PASTIVA_TEST_HELPERS "/") + program, arguments);
        m_id = readLine().toUInt();
    }
    ~HelperWindow() { close(); }
    HelperWindow(const HelperWindow &) = delete;
    HelperWindow &operator=(const HelperWindow &) = delete;

    // 0 when the program did not start or report a window.
    quint32 id() const { return m_id; }

    // One line of the program's output, without its end.
    QString readLine(int timeoutMs = 10000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_process.canReadLine() && !deadline.hasExpired()) {
            if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                break;
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    // Writes `line` and returns the program's answer line.
    QString ask(const QByteArray &line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(5000);
        return readLine();
    }

    void close()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
    quint32 m_id = 0;
};

// Waits for `condition` with a generous bound, looking every few milliseconds.
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

} // namespace pastiva::test
