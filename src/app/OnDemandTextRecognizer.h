#pragma once

#include "platform/TextRecognizer.h"

#include <QString>

#include <sys/types.h>

#include <atomic>
#include <chrono>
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
// A helper that gives no answer within `answerLimit` (one that hangs, or was
// stopped) is ended the same way: an image must never hold up every later
// one, nor the program's quitting.
//
// Calls from several threads take turns at the one helper.
class OnDemandTextRecognizer final : public TextRecognizer {
public:
    // A screenshot of the largest size read (4 megapixels) dense with text
    // took Tesseract 3.6 to 4.7 seconds on one thread of a quiet machine, 10
    // to 12 with every core busy, 18.5 with three busy processes per core:
    // this leaves room for a machine several times slower than that one.
    static constexpr std::chrono::milliseconds answerLimit{120'000};

    // The helper is `program`; by default pastiva-ocr beside the program's
    // desktop module.
    explicit OnDemandTextRecognizer(QString program = {}, std::chrono::milliseconds limit = answerLimit);
    ~OnDemandTextRecognizer() override;
    OnDemandTextRecognizer(const OnDemandTextRecognizer &) = delete;
    OnDemandTextRecognizer &operator=(const OnDemandTextRecognizer &) = delete;

    TextRecognition recognize(const QImage &image) const override;
    TextRecognition recognizeEncoded(const QByteArray &encoded, qint64 maximumPixels) const override;
    // Ends the helper.
    void releaseIdle() const override;
    // What is being read when it stops keeps its title as it is.
    void stop() const override;

    // The helper's process id while it runs, else 0 (for tests; any thread).
    pid_t helper() const { return m_helper; }

private:
    bool start(QString *error) const;
    void end() const;
    bool isStopped() const;

    const QString m_program;
    const std::chrono::milliseconds m_limit;
    // Readable once stopped.
    const int m_stop;
    mutable std::mutex m_mutex;
    mutable std::atomic<pid_t> m_helper = 0;
    mutable int m_socket = -1;
};

} // namespace pastiva
