#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

#include <deque>

namespace pastiva {

class HistoryItemDecorator;

// The decoded images of the history, made only for what the views show and
// let go once they no longer do: a history of screenshots would otherwise
// hold hundreds of megabytes of pixels nobody looks at.
//
// Decoding happens off the main thread, one image at a time. What waits is
// the request, not the image's bytes: they are read (from the store, on the
// main thread) when a request's turn comes, so a burst of requests holds
// one image in memory. Thumbnails of painted rows go first, then the
// preview (which waits for its delay anyway), then measurements.
// The thumbnails of the last rows painted are kept, at most capacity() of
// them. Main thread only.
class ShownImages final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShownImages)

public:
    enum class Kind { size, thumbnail, preview };

    // Waits, when destroyed, for what its worker still decodes.
    ShownImages();

    // Queues `kind` for `decorator`; the decorator asks for each kind once
    // until it is answered, and may be gone by then.
    void request(HistoryItemDecorator *decorator, Kind kind);

    // Notes that `decorator` now holds a thumbnail: the oldest beyond the
    // capacity lets its own go.
    void keepThumbnail(HistoryItemDecorator *decorator);
    // Notes that `decorator` now holds a preview image.
    void keepPreview(HistoryItemDecorator *decorator);
    static constexpr int defaultCapacity = 64;
    int capacity() const { return m_capacity; }
    void setCapacity(int capacity);
    // Lets every preview and every thumbnail go, except the thumbnails of
    // `keep`, and drops the requests still waiting for them: the popup closed.
    void releaseAllBut(const QSet<const HistoryItemDecorator *> &keep);
    // How many thumbnails are held now (for tests and benchmarks).
    int heldThumbnails() const { return int(m_held.size()); }

    // Blocks until nothing waits or runs (for tests).
    void waitForDone();

private:
    struct Request {
        QPointer<HistoryItemDecorator> decorator;
        Kind kind;
    };
    std::deque<Request> &waiting(Kind kind);
    bool hasWaiting() const;
    void startNext();
    void finish(const Request &request, QSize decoded, const QImage &image, quint64 generation);

    std::deque<Request> m_waiting[3]; // by Kind, each in the order asked
    bool m_running = false;
    std::deque<QPointer<HistoryItemDecorator>> m_held; // thumbnails, the longest unpainted first
    std::deque<QPointer<HistoryItemDecorator>> m_previews;
    int m_capacity = defaultCapacity;
    QThreadPool m_pool;
};

} // namespace pastiva
