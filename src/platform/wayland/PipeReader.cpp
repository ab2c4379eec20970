/*
 * Collects what is written into a copy's pipes on a thread of its own and emits the results
 * together. read() queues a job there, and the job runs readAll(), which polls all its pipes at
 * once until each has ended or run out of time. An eventfd cuts that wait short when a newer copy
 * arrives or the object is destroyed; m_newest and m_stopping tell the job which.
 */
#include "platform/wayland/PipeReader.h"

#include "platform/ShortTurns.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace pastiva::wayland {

namespace {

using Clock = std::chrono::steady_clock;

struct Answer {
    int fd;
    QByteArray data;
    Clock::time_point deadline; // of the next piece
    bool open = true;
    bool complete = false;
};

int millisecondsUntil(Clock::time_point deadline)
{
    // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning with a zero timeout. A passed
    // deadline gives 0; a wait cut to 60000 just polls again.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<decltype(left)>(left, 0, 60'000));
}

void closeAnswer(Answer &answer)
{
    if (answer.open)
        ::close(answer.fd);
    answer.open = false;
}

// Reads what the pipe holds now; false when it is done (end of file or error).
bool readAvailable(Answer &answer)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(answer.fd, buffer, sizeof buffer);
        if (n > 0) {
            answer.data.append(buffer, n);
            continue;
        }
        if (n == 0) {
            answer.complete = true;
            return false;
        }
        if (errno == EINTR)
            continue;
        // An empty pipe is still open; on any other error `complete` stays false, so the data read
        // so far is dropped in the end.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

} // namespace

PipeReader::PipeReader(Limits limits, QObject *parent)
    : QObject(parent)
    , m_limits(limits)
    , m_worker(new QObject)
    , m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    qRegisterMetaType<Answers>();
    m_thread.setObjectName(QStringLiteral("clipboard reader"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_worker, [] { askForShortTurns(); }, Qt::QueuedConnection);
}

PipeReader::~PipeReader()
{
    // Set before the wake, so that the interrupted job sees it and emits nothing. m_wake is closed
    // only after wait(), as the thread may poll it until then.
    m_stopping = true;
    wake();
    m_thread.quit();
    m_thread.wait();
    ::close(m_wake);
}

void PipeReader::read(quint64 copy, const QList<int> &pipes)
{
    m_newest = copy;
    wake();
    QMetaObject::invokeMethod(
        m_worker,
        [this, copy, pipes] {
            if (m_stopping) {
                for (const int fd : pipes)
                    ::close(fd);
                return;
            }
            // Only the newest copy waits for its owner; a wake after this
            // look ends its waiting.
            drainWake();
            // With copy 1 being read and 2 and 3 queued, 1 is cut short, 2 takes only what its
            // pipes already hold, and 3 waits.
            const bool waits = copy == m_newest && !m_stopping;
            const Answers answers = readAll(pipes, m_limits, waits ? m_wake : alreadyWoken);
            if (!m_stopping)
                emit finished(copy, answers);
        },
        Qt::QueuedConnection);
}

void PipeReader::wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof one);
}

void PipeReader::drainWake()
{
    uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(m_wake, &count, sizeof count);
}

PipeReader::Answers PipeReader::readAll(const QList<int> &pipes, Limits limits, int wake)
{
    const auto start = Clock::now();
    const auto copyDeadline = start + limits.copy;
    std::vector<Answer> answers;
    answers.reserve(pipes.size());
    // readAvailable() reads until the pipe is empty, which on a blocking descriptor would hang the
    // thread.
    for (const int fd : pipes) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        answers.push_back(Answer{fd, {}, std::min(start + limits.answer, copyDeadline)});
    }
    bool woken = wake == alreadyWoken;
    for (;;) {
        std::vector<pollfd> polled;
        std::vector<Answer *> polledAnswers;
        auto next = copyDeadline;
        for (auto &answer : answers) {
            if (!answer.open)
                continue;
            polled.push_back(pollfd{answer.fd, POLLIN, 0});
            polledAnswers.push_back(&answer);
            next = std::min(next, answer.deadline);
        }
        if (polled.empty())
            break;
        if (wake >= 0)
            polled.push_back(pollfd{wake, POLLIN, 0});
        const int ready = ::poll(polled.data(), polled.size(), woken ? 0 : millisecondsUntil(next));
        if (ready < 0 && errno != EINTR)
            break;
        if (wake >= 0 && (polled.back().revents & POLLIN) != 0)
            woken = true;
        // Once woken, every deadline counts as passed: each open pipe with something to read gets
        // one last read, and all are closed.
        const auto now = woken ? Clock::time_point::max() : Clock::now();
        for (std::size_t i = 0; i < polledAnswers.size(); ++i) {
            Answer &answer = *polledAnswers[i];
            if (polled[i].revents != 0) {
                const auto before = answer.data.size();
                if (!readAvailable(answer))
                    closeAnswer(answer);
                else if (answer.data.size() > before && !woken)
                    answer.deadline = std::min(now + limits.answer, copyDeadline);
            }
            if (answer.open && now >= answer.deadline)
                closeAnswer(answer);
        }
    }
    Answers result;
    result.reserve(qsizetype(answers.size()));
    for (auto &answer : answers) {
        closeAnswer(answer);
        // A pipe that ended without data gives an empty array, one cut off gives nullopt; results
        // keep the order of `pipes`.
        result << (answer.complete ? std::optional<QByteArray>(answer.data) : std::nullopt);
    }
    return result;
}

} // namespace pastiva::wayland
