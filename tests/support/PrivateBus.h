#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace pastiva::test {

// Ends `process` when the test process ends, even when a test crashed.
void endWithTheTest(QProcess &process);

// A session bus of the test's own, whose configuration names no service
// directories: nothing of the machine can be started on it.
class PrivateBus final {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    QString address() const { return m_address; }
    QDBusConnection connect();
    // Ends the bus daemon, as when the session's bus goes away.
    void stop();

private:
    QTemporaryDir m_directory;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

} // namespace pastiva::test
