/*
 * Feeds a byte array into a non-blocking pipe over as many turns of the event loop as the reader
 * needs. start() makes the first attempt itself; after that the socket notifier re-enters
 * writeMore(), and a write that makes progress restarts the give-up timer. Completion, a write
 * error and the timeout all end in deleteLater(), and the destructor closes the descriptor.
 */
#include "platform/wayland/PipeWriter.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pastiva::wayland {

namespace {

// As long as we wait for the answers of another program.
constexpr auto stalledReaderTimeout = std::chrono::seconds(30);

} // namespace

void PipeWriter::start(int fd, const QByteArray &data, QObject *parent)
{
    auto *writer = new PipeWriter(fd, data, parent);
    writer->writeMore();
}

PipeWriter::PipeWriter(int fd, const QByteArray &data, QObject *parent)
    : QObject(parent)
    , m_fd(fd)
    , m_data(data)
    , m_notifier(new QSocketNotifier(fd, QSocketNotifier::Write, this))
{
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    connect(m_notifier, &QSocketNotifier::activated, this, &PipeWriter::writeMore);
    m_giveUp.setSingleShot(true);
    connect(&m_giveUp, &QTimer::timeout, this, &QObject::deleteLater);
    m_giveUp.start(stalledReaderTimeout);
}

PipeWriter::~PipeWriter()
{
    delete m_notifier; // before its descriptor closes
    ::close(m_fd);
}

void PipeWriter::writeMore()
{
    while (m_written < m_data.size()) {
        const ssize_t n = ::write(m_fd, m_data.constData() + m_written, size_t(m_data.size() - m_written));
        if (n > 0) {
            m_written += n;
            m_giveUp.start(stalledReaderTimeout);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // the notifier calls again when the reader has taken some
        break;
    }
    // The deletion waits for the event loop, so the notifier is silenced first; it could otherwise
    // fire again on a pipe that is still writable.
    m_notifier->setEnabled(false);
    deleteLater();
}

} // namespace pastiva::wayland
