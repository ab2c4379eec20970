#pragma once

#include "core/models/HistoryItem.h"

#include <QObject>
#include <QThreadPool>

namespace pastiva {

class TextRecognizer;

// Recognises the text of captured images on a worker thread, so capturing
// never waits for it, and sets the recognised lines as the item's title on
// the main thread.
class TextRecognitionQueue final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextRecognitionQueue)

public:
    explicit TextRecognitionQueue(const TextRecognizer *recognizer, QObject *parent = nullptr);
    ~TextRecognitionQueue() override;

    void recognize(const HistoryItemPtr &item, QImage image);
    // Blocks until every started recognition has finished (for tests and quitting).
    void waitForDone();

signals:
    void finished();

private:
    void apply(const std::weak_ptr<HistoryItem> &item, const QStringList &lines, const QString &error);

    const TextRecognizer *m_recognizer;
    QThreadPool m_pool;
};

} // namespace pastiva
