#pragma once

#include "platform/TextRecognizer.h"

#include <QByteArray>

#include <chrono>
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

// How long the program waits for the helper: until `deadline`, or until
// `stop` (a descriptor; -1 for none) becomes readable.
struct Limit {
    std::chrono::steady_clock::time_point deadline;
    int stop = -1;
};

// Each returns false, or none, once the other side is gone or broke the
// protocol, or the limit passed; the socket is then no use any more. The
// helper waits for the program without a limit: it ends when the program
// closes the socket.
bool writeRequest(int socket, const QByteArray &encoded, qint64 maximumPixels, const Limit &limit);
std::optional<Request> readRequest(int socket);
bool writeResult(int socket, const TextRecognition &result);
std::optional<TextRecognition> readResult(int socket, const Limit &limit);

} // namespace pastiva::TextRecognitionChannel
