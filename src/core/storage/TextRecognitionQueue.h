#pragma once

#include "core/models/HistoryItem.h"
#include "core/time/Scheduler.h"

#include <QObject>
#include <QThreadPool>

#include <chrono>
#include <deque>
#include <memory>

namespace pastiva {

class TextRecognizer;
struct TextRecognition;

// Recognises the text of captured images on a worker thread, so capturing
// never waits for it, and sets the recognised lines as the item's title on
// the main thread.
//
// What waits is the item, not its pixels: a decoded screenshot takes a
// hundred megabytes, and copies can come faster than recognition. An image is
// decoded when its turn comes, scaled down to what recognition needs, one at
// a time; the newest copy goes first, and items deleted or merged away
// meanwhile are given up.
//
// Once nothing has waited for a while, the recognizer lets go of its loaded
// engine and the freed memory goes back to the system: an idle engine holds
// more than the whole program otherwise does, and screenshots come in bursts.
class TextRecognitionQueue final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextRecognitionQueue)

public:
    // Text of a normal size stays legible well below this.
    static constexpr qint64 maximumPixels = 4'000'000;
    // Long enough for a burst of copies to share one loaded engine.
    static constexpr std::chrono::milliseconds idleDelay{10'000};
    // An image whose reading was cut short is read again this much later,
    // until it was begun this many times in all (over every run).
    static constexpr std::chrono::milliseconds retryDelay{60'000};
    static constexpr int mostTries = 3;

    explicit TextRecognitionQueue(const TextRecognizer *recognizer, QObject *parent = nullptr);
    ~TextRecognitionQueue() override;

    void recognize(const HistoryItemPtr &item);
    // Whether an image still waits for its text: untitled, and its readings
    // so far cut short (or not known), fewer than mostTries times. At start
    // these are read again.
    static bool isUnread(const HistoryItem &item);
    // Blocks until every waiting item was recognised (for tests).
    void waitForDone();
    // Gives up on what waits and blocks until what runs has finished (for
    // quitting: recognition must not outlive its recognizer).
    void stop();
    // How long an empty queue waits before the engine goes (for tests).
    void setIdleDelay(std::chrono::milliseconds delay) { m_idleDelay = delay; }
    // How long a reading cut short waits to be tried again (for tests).
    void setRetryDelay(std::chrono::milliseconds delay) { m_retryDelay = delay; }

signals:
    void finished();

private:
    void startNext();
    void apply(const std::weak_ptr<HistoryItem> &item, const TextRecognition &result);
    void releaseWhenIdle();
    void retryLater(const std::weak_ptr<HistoryItem> &item);

    const TextRecognizer *m_recognizer;
    QThreadPool m_pool;
    std::deque<std::weak_ptr<HistoryItem>> m_waiting; // newest last
    int m_running = 0;
    std::chrono::milliseconds m_idleDelay = idleDelay;
    std::chrono::milliseconds m_retryDelay = retryDelay;
    Scheduler::Token m_idleTask = 0;
    std::vector<Scheduler::Token> m_retries;
};

} // namespace pastiva
