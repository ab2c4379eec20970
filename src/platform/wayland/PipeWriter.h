#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace pastiva::wayland {

// Writes our copy into the pipe of a program that pastes it, on the main
// thread, as fast as the program reads, and closes the pipe when done. A
// program that stops reading is given up on after a while; one that closes
// its end early ends the write (the pipe's write error, not a signal: the
// backend ignores SIGPIPE).
class PipeWriter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PipeWriter)

public:
    // Takes `fd`; deletes itself when done.
    static void start(int fd, const QByteArray &data, QObject *parent);
    ~PipeWriter() override;

private:
    PipeWriter(int fd, const QByteArray &data, QObject *parent);
    void writeMore();

    int m_fd;
    const QByteArray m_data;
    qsizetype m_written = 0;
    QSocketNotifier *m_notifier;
    QTimer m_giveUp;
};

} // namespace pastiva::wayland
