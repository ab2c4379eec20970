#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace pastiva {

// Keeps the running program on the session bus. A broken connection (the
// bus went away, or dropped us) would leave a program that records copies
// while every command says it is not running: the watch connects again and
// takes its name and object back, and when the bus stays gone it ends the
// program, whose termination steps then run as for any quit.
class SessionBusWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionBusWatch)

public:
    // Watches the connection `service` is registered on at the program's path.
    explicit SessionBusWatch(QObject *parent = nullptr);

private:
    void check();
    bool reconnect();

    QPointer<QObject> m_service;
    QString m_connectionName;
    QTimer m_timer;
    int m_failures = 0;
    int m_reconnections = 0;
};

} // namespace pastiva
