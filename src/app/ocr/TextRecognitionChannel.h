#pragma once

#include "platform/TextRecognizer.h"

#include <QByteArray>

#include <optional>

namespace pastiva::TextRecognitionChannel {

// What the program and its text-recognition helper say to each other over a
// local stream socket: the program sends an image still in its file format,
// the helper answers with what it read in it, one image at a time. Image
// bytes never pass through arguments, the environment or a file.
struct Request {
    QByteArray encoded;
    qint64 maximumPixels = -1;
};

// Each returns false, or none, once the other side is gone or broke the
// protocol; the socket is then no use any more.
bool writeRequest(int socket, const QByteArray &encoded, qint64 maximumPixels);
std::optional<Request> readRequest(int socket);
bool writeResult(int socket, const TextRecognition &result);
std::optional<TextRecognition> readResult(int socket);

} // namespace pastiva::TextRecognitionChannel
