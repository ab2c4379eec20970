#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <optional>

namespace pastiva::wayland {

// Reads the answers of a clipboard owner from the pipes it writes into, on a
// thread of its own, so an owner that hangs never holds up the main thread.
// All the pipes of one copy are read at once (an owner may write them one
// after the other, or all together), each until the owner closes it.
//
// An answer that makes no progress for `Limits::answer`, or is not complete
// when the copy's `Limits::copy` runs out, is left out; the copy keeps the
// others. Copies are read one after another, in the order they were handed in.
// A newer copy ends the reading of the older ones at once: what their owners
// have written by then is kept, the rest left out.
class PipeReader final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PipeReader)

public:
    struct Limits {
        std::chrono::milliseconds answer{2000};
        std::chrono::milliseconds copy{30000};
    };
    // One answer per pipe, in the pipes' order; none where the limits ran out.
    using Answers = QList<std::optional<QByteArray>>;

    explicit PipeReader(Limits limits, QObject *parent = nullptr);
    // Abandons the read in progress; pipes not read yet are closed.
    ~PipeReader() override;

    // Takes the read ends in `pipes` (closing each when done); the answers
    // arrive with finished(). Copies are numbered upwards; reading `copy`
    // ends the reading of every older one. Callable from one thread (any),
    // which numbers the copies.
    void read(quint64 copy, const QList<int> &pipes);

    // The reading itself, on the calling thread; `wake` (a descriptor, or -1)
    // ends the waiting when it becomes readable, after one last look at what
    // has arrived. Closes every pipe.
    static Answers readAll(const QList<int> &pipes, Limits limits, int wake = -1);

signals:
    // Emitted from the reading thread; receivers elsewhere get it queued, in
    // the order of the copies.
    void finished(quint64 copy, const pastiva::wayland::PipeReader::Answers &answers);

private:
    // For readAll(): look once at what has arrived, and wait for nothing.
    static constexpr int alreadyWoken = -2;
    void wake();
    void drainWake();

    const Limits m_limits;
    QThread m_thread;
    QObject *m_worker;
    int m_wake;
    std::atomic<quint64> m_newest = 0;
    std::atomic_bool m_stopping = false;
};

} // namespace pastiva::wayland
