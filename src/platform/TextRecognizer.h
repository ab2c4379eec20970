#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace pastiva {

// The text found in one image: one entry per text line, in reading order,
// each the engine's best reading of that line. An image without text gives
// no lines; `error` is set only when recognition could not be performed at
// all (no recognition data, an unreadable image), and says why in a few
// words without a closing full stop.
struct TextRecognition {
    QStringList lines;
    QString error;
    // Recognition began and was cut short (it gave no answer in time, or its
    // worker ended): the same image may well be read another time.
    bool cutShort = false;
};

// Recognizes the text lines of images.
//
// Thread rule: recognize() takes tens to hundreds of milliseconds, so it is
// called on a worker thread, never on the main thread. It may be called from
// several threads at once. The recognizer must outlive every call in flight.
class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;

    virtual TextRecognition recognize(const QImage &image) const = 0;
    // The same for an image still in its file format, decoded at most
    // `maximumPixels` large (see EncodedImage::decode); one that does not
    // decode has no lines and no error. By default it is decoded here; a
    // recognizer working in another process decodes it there.
    virtual TextRecognition recognizeEncoded(const QByteArray &encoded, qint64 maximumPixels) const;
    // Lets go of what recognition keeps loaded between calls (an engine and
    // its data), when none is expected for a while; the next call loads it
    // again. Calls in flight are not disturbed.
    virtual void releaseIdle() const { }
    // Gives up at once on what is being read and on every later call, for
    // quitting: quitting waits for no image's text. Any thread.
    virtual void stop() const { }
};

} // namespace pastiva
