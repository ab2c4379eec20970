#pragma once

#include "platform/TextRecognizer.h"

#include <memory>
#include <mutex>

namespace pastiva {

// Tesseract, loaded at the first image rather than at start: the engine and
// the libraries it pulls in (network, archive and image codecs) are a good
// part of what a start would otherwise load. It lives in a module beside the
// program's desktop module; without that module, recognition says so.
class OnDemandTextRecognizer final : public TextRecognizer {
public:
    OnDemandTextRecognizer() = default;
    ~OnDemandTextRecognizer() override;
    OnDemandTextRecognizer(const OnDemandTextRecognizer &) = delete;
    OnDemandTextRecognizer &operator=(const OnDemandTextRecognizer &) = delete;

    TextRecognition recognize(const QImage &image) const override;
    void releaseIdle() const override;

private:
    void load() const;

    mutable std::once_flag m_loaded;
    mutable std::unique_ptr<TextRecognizer> m_recognizer;
    mutable QString m_error;
};

} // namespace pastiva
