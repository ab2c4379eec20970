#pragma once

#include "platform/TextRecognizer.h"

#include <QString>

#include <sys/types.h>

#include <mutex>

namespace pastiva {

// Tesseract in a helper process of its own, started at the first image and
// ended when recognition is idle: the engine, its dictionaries and the
// libraries it pulls in (network, archive and image codecs) would otherwise
// stay in the program's memory for good once loaded, as Tesseract cannot be
// unloaded from a process. The image is decoded in the helper too, so its
// pixels never take the program's memory either. A helper that dies on an
// image costs that image its title, not the program.
//
// Calls from several threads take turns at the one helper.
class OnDemandTextRecognizer final : public TextRecognizer {
public:
    // The helper is `program`; by default pastiva-ocr beside the program's
    // desktop module.
    explicit OnDemandTextRecognizer(QString program = {});
    ~OnDemandTextRecognizer() override;
    OnDemandTextRecognizer(const OnDemandTextRecognizer &) = delete;
    OnDemandTextRecognizer &operator=(const OnDemandTextRecognizer &) = delete;

    TextRecognition recognize(const QImage &image) const override;
    TextRecognition recognizeEncoded(const QByteArray &encoded, qint64 maximumPixels) const override;
    // Ends the helper.
    void releaseIdle() const override;

    // The helper's process id while it runs, else 0 (for tests).
    pid_t helper() const;

private:
    bool start(QString *error) const;
    void end() const;

    const QString m_program;
    mutable std::mutex m_mutex;
    mutable pid_t m_helper = 0;
    mutable int m_socket = -1;
};

} // namespace pastiva
