#pragma once

#include "platform/TextRecognizer.h"

#include <QMutex>
#include <QSize>
#include <QWaitCondition>

namespace pastiva {

// A text recognizer that answers with scripted lines or a scripted error and
// records what it was asked. Safe to call from worker threads, like the real
// one; an optional gate holds calls until the test opens it, so a test can
// see what happens while recognition is still running.
class FakeTextRecognizer final : public TextRecognizer {
public:
    FakeTextRecognizer() = default;
    FakeTextRecognizer(const FakeTextRecognizer &) = delete;
    FakeTextRecognizer &operator=(const FakeTextRecognizer &) = delete;

    void setLines(const QStringList &lines);
    void setError(const QString &error);

    // While held, calls wait in recognize() until release().
    void hold();
    void release();

    int callCount() const;
    QSize lastImageSize() const;

    TextRecognition recognize(const QImage &image) const override;

private:
    mutable QMutex m_mutex;
    mutable QWaitCondition m_released;
    TextRecognition m_answer;
    bool m_held = false;
    mutable int m_callCount = 0;
    mutable QSize m_lastImageSize;
};

} // namespace pastiva
