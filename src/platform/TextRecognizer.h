#pragma once

#include <QImage>
#include <QStringList>

namespace pastiva {

struct TextRecognition {
    QStringList lines;
    QString error; // non-empty when recognition could not be performed
};

// Recognises the text lines of one image. Called from worker threads.
class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;
    virtual TextRecognition recognize(const QImage &image) const = 0;
};

} // namespace pastiva
