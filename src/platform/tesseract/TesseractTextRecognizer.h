#pragma once

#include "platform/TextRecognizer.h"

#include <memory>

namespace pastiva {

// Text recognition with Tesseract's LSTM engine on its English data, with
// automatic page segmentation: one line per text line, in reading order.
//
// Loading the engine costs about as much as recognizing a screenful of text,
// so engines are kept and reused until releaseIdle(): each call borrows an
// idle engine, or loads a new one when all are busy, so concurrent calls
// never share one.
//
// Own the recognizer in an object that is destroyed before the process exits,
// not in a static: the engines hand their dictionaries back to a cache that
// Tesseract keeps in a static of its own, made at the first load and so
// destroyed before a static recognizer would be.
class TesseractTextRecognizer final : public TextRecognizer {
public:
    // Images larger than this on a side are scaled down first, so that a
    // giant screenshot cannot keep the engine busy for minutes (and stays
    // under the engine's own size limit).
    static constexpr int maximumSide = 8000;

    // Reads the English data from `dataDirectory`, or from
    // defaultDataDirectory() when it is empty.
    explicit TesseractTextRecognizer(const QString &dataDirectory = {});
    ~TesseractTextRecognizer() override;
    TesseractTextRecognizer(const TesseractTextRecognizer &) = delete;
    TesseractTextRecognizer &operator=(const TesseractTextRecognizer &) = delete;

    TextRecognition recognize(const QImage &image) const override;
    void releaseIdle() const override;

    // The first of $TESSDATA_PREFIX, /usr/share/tesseract-ocr/5/tessdata and
    // /usr/share/tesseract-ocr/4.00/tessdata that holds eng.traineddata;
    // empty when none does.
    static QString defaultDataDirectory();

private:
    class EnginePool;
    const std::unique_ptr<EnginePool> m_engines;
};

} // namespace pastiva
