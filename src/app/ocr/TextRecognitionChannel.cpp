#include "app/ocr/TextRecognitionChannel.h"

#include <QDataStream>
#include <QIODevice>

#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <limits>

namespace pastiva::TextRecognitionChannel {

namespace {

// Far above any list of lines read in one image.
constexpr quint32 longestResult = 64 * 1024 * 1024;

bool writeAll(int socket, const char *data, qsizetype size)
{
    while (size > 0) {
        // MSG_NOSIGNAL: a helper that is gone is an error here, not SIGPIPE.
        const ssize_t written = ::send(socket, data, size_t(size), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool readAll(int socket, char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t read = ::recv(socket, data, size_t(size), 0);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        data += read;
        size -= read;
    }
    return true;
}

template <typename Number> bool writeNumber(int socket, Number number)
{
    return writeAll(socket, reinterpret_cast<const char *>(&number), sizeof number);
}

template <typename Number> std::optional<Number> readNumber(int socket)
{
    Number number{};
    if (!readAll(socket, reinterpret_cast<char *>(&number), sizeof number))
        return std::nullopt;
    return number;
}

} // namespace

bool writeRequest(int socket, const QByteArray &encoded, qint64 maximumPixels)
{
    return writeNumber(socket, maximumPixels) && writeNumber(socket, quint64(encoded.size()))
        && writeAll(socket, encoded.constData(), encoded.size());
}

std::optional<Request> readRequest(int socket)
{
    const auto maximumPixels = readNumber<qint64>(socket);
    const auto size = maximumPixels ? readNumber<quint64>(socket) : std::nullopt;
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

std::optional<TextRecognition> readResult(int socket)
{
    const auto size = readNumber<quint32>(socket);
    if (!size || *size > longestResult)
        return std::nullopt;
    QByteArray message(qsizetype(*size), Qt::Uninitialized);
    if (!readAll(socket, message.data(), message.size()))
        return std::nullopt;
    TextRecognition result;
    QDataStream stream(message);
    stream >> result.lines >> result.error;
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    return result;
}

} // namespace pastiva::TextRecognitionChannel
