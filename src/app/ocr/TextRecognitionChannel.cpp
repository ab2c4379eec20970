/*
 * Carries requests and results over a stream socket, which keeps no message boundaries, so every
 * variable-length part is preceded by its size. The program's side, writeRequest() and
 * readResult(), passes a Limit and waits in ready() before each non-blocking transfer; the
 * helper's side, readRequest() and writeResult(), passes none and blocks. Both sides must agree on
 * field order and number types. After a failure part of a message may have been moved, which
 * leaves the stream out of step.
 */
#include "app/ocr/TextRecognitionChannel.h"

#include <QDataStream>
#include <QIODevice>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <limits>

namespace pastiva::TextRecognitionChannel {

namespace {

using Clock = std::chrono::steady_clock;

// Far above any list of lines read in one image.
constexpr quint32 longestResult = 64 * 1024 * 1024;

// Waits until `socket` is ready for `events`: false once the limit passed.
bool ready(int socket, short events, const Limit &limit)
{
    for (;;) {
        // Rounded up, so that a remainder of 0.3 ms still waits 1 ms; cut down to 0 it would count
        // as expired too early. Computed anew on each pass, so interruptions don't extend the
        // deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(limit.deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        // poll() skips a negative descriptor and leaves its revents at 0, so a stop of -1 never
        // ends the wait.
        pollfd waited[] = {{socket, events, 0}, {limit.stop, POLLIN, 0}};
        const int polled = ::poll(waited, 2, int(std::min<std::chrono::milliseconds::rep>(left.count(), INT_MAX)));
        if (polled < 0 && errno != EINTR)
            return false;
        // Looked at before the socket, so a stop request wins even when data is ready too.
        if (waited[1].revents != 0)
            return false;
        // Ready, or the other side gone, which the call itself then tells.
        if (waited[0].revents != 0)
            return true;
    }
}

// Each moves the whole of `data`; with a limit, within it.
bool writeAll(int socket, const char *data, qsizetype size, const Limit *limit = nullptr)
{
    while (size > 0) {
        if (limit && !ready(socket, POLLOUT, *limit))
            return false;
        // MSG_NOSIGNAL: a helper that is gone is an error here, not SIGPIPE.
        const ssize_t written = ::send(socket, data, size_t(size), MSG_NOSIGNAL | (limit ? MSG_DONTWAIT : 0));
        // EAGAIN can still follow a successful wait, as the send doesn't block; the loop then
        // waits again within the same deadline.
        if (written < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool readAll(int socket, char *data, qsizetype size, const Limit *limit = nullptr)
{
    while (size > 0) {
        if (limit && !ready(socket, POLLIN, *limit))
            return false;
        const ssize_t read = ::recv(socket, data, size_t(size), limit ? MSG_DONTWAIT : 0);
        if (read < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero means that the other side closed the socket, here before all the bytes arrived.
        if (read <= 0)
            return false;
        data += read;
        size -= read;
    }
    return true;
}

template <typename Number> bool writeNumber(int socket, Number number, const Limit *limit = nullptr)
{
    // Sent as it lies in memory, without byte-order conversion: both ends run on one machine.
    return writeAll(socket, reinterpret_cast<const char *>(&number), sizeof number, limit);
}

template <typename Number> std::optional<Number> readNumber(int socket, const Limit *limit = nullptr)
{
    Number number{};
    if (!readAll(socket, reinterpret_cast<char *>(&number), sizeof number, limit))
        return std::nullopt;
    return number;
}

} // namespace

bool writeRequest(int socket, const QByteArray &encoded, qint64 maximumPixels, const Limit &limit)
{
    // The pixel limit goes first, then the size, then the image: 1000 encoded bytes take 8 + 8 +
    // 1000 = 1016 on the socket. readRequest() reads in this order.
    return writeNumber(socket, maximumPixels, &limit) && writeNumber(socket, quint64(encoded.size()), &limit)
        && writeAll(socket, encoded.constData(), encoded.size(), &limit);
}

std::optional<Request> readRequest(int socket)
{
    const auto maximumPixels = readNumber<qint64>(socket);
    const auto size = maximumPixels ? readNumber<quint64>(socket) : std::nullopt;
    // Checked before the cast below, which could otherwise turn a huge size into a negative one.
    if (!size || *size > quint64(std::numeric_limits<qsizetype>::max()))
        return std::nullopt;
    Request request{QByteArray(qsizetype(*size), Qt::Uninitialized), *maximumPixels};
    if (!readAll(socket, request.encoded.data(), request.encoded.size()))
        return std::nullopt;
    return request;
}

bool writeResult(int socket, const TextRecognition &result)
{
    QByteArray message;
    {
        QDataStream stream(&message, QIODevice::WriteOnly);
        stream << result.lines << result.error;
    }
    return writeNumber(socket, quint32(message.size())) && writeAll(socket, message.constData(), message.size());
}

std::optional<TextRecognition> readResult(int socket, const Limit &limit)
{
    const auto size = readNumber<quint32>(socket, &limit);
    // Refused before allocating, so a wrong size can't claim more than 64 MiB.
    if (!size || *size > longestResult)
        return std::nullopt;
    QByteArray message(qsizetype(*size), Qt::Uninitialized);
    if (!readAll(socket, message.data(), message.size(), &limit))
        return std::nullopt;
    TextRecognition result;
    QDataStream stream(message);
    stream >> result.lines >> result.error;
    // The message must hold exactly the two fields: one that ends early fails the status, and one
    // with bytes left over fails atEnd().
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    return result;
}

} // namespace pastiva::TextRecognitionChannel
