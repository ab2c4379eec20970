#include "core/storage/TextRecognitionQueue.h"

#include "core/storage/FreedMemory.h"
#include "platform/TextRecognizer.h"

#include <QCoreApplication>

#include <cstdio>

namespace pastiva {

namespace {

// Recognition is heavy: a burst of screenshots must not take every core, nor
// hold more than this many decoded images at once.
constexpr int atOnce = 1;

} // namespace

TextRecognitionQueue::TextRecognitionQueue(const TextRecognizer *recognizer, QObject *parent)
    : QObject(parent)
    , m_recognizer(recognizer)
{
    m_pool.setMaxThreadCount(atOnce);
}

TextRecognitionQueue::~TextRecognitionQueue()
{
    stop();
}

void TextRecognitionQueue::recognize(const HistoryItemPtr &item)
{
    if (!m_recognizer)
        return;
    Scheduler::main().cancel(std::exchange(m_idleTask, 0));
    // Counted (and saved) before it begins: a reading the end of the program
    // cuts short is one too, and the next start reads the image again.
    item->setRecognitionTries(item->recognitionTries().value_or(0) + 1);
    m_waiting.push_back(item);
    startNext();
}

bool TextRecognitionQueue::isUnread(const HistoryItem &item)
{
    const auto tries = item.recognitionTries();
    return item.title().isEmpty() && (!tries || (*tries > 0 && *tries < mostTries)) && item.hasImageContent();
}

void TextRecognitionQueue::retryLater(const std::weak_ptr<HistoryItem> &item)
{
    const auto alive = item.lock();
    if (!alive || alive->isDeleted() || alive->recognitionTries().value_or(0) >= mostTries)
        return;
    m_retries.push_back(Scheduler::main().schedule(m_retryDelay, [this, item] {
        if (const auto again = item.lock(); again && !again->isDeleted() && again->title().isEmpty())
            recognize(again);
    }));
}

void TextRecognitionQueue::startNext()
{
    while (m_running < atOnce && !m_waiting.empty()) {
        const auto item = m_waiting.back().lock();
        m_waiting.pop_back();
        if (!item || item->isDeleted())
            continue;
        // The bytes are read here, on the main thread that owns the store;
        // decoding and recognising happen on the worker.
        auto source = item->imageSource();
        ++m_running;
        std::weak_ptr<HistoryItem> weak = item;
        m_pool.start([this, weak, source = std::move(source)] {
            TextRecognition result;
            if (const auto encoded = source.encoded())
                result = m_recognizer->recognizeEncoded(*encoded, maximumPixels);
            QMetaObject::invokeMethod(
                this, [this, weak, result] { apply(weak, result); }, Qt::QueuedConnection);
        });
    }
}

void TextRecognitionQueue::apply(const std::weak_ptr<HistoryItem> &item, const TextRecognition &result)
{
    --m_running;
    if (!result.error.isEmpty()) {
        std::printf("Unable to perform the request: %s.\n", result.error.toLocal8Bit().constData());
        std::fflush(stdout);
        if (result.cutShort)
            retryLater(item);
    } else if (const auto alive = item.lock(); alive && !alive->isDeleted()) {
        alive->setTitle(result.lines.join(u'\n'));
        alive->setRecognitionTries(0);
    }
    startNext();
    if (m_running == 0 && m_idleTask == 0)
        m_idleTask = Scheduler::main().schedule(m_idleDelay, [this] {
            m_idleTask = 0;
            releaseWhenIdle();
        });
    emit finished();
}

void TextRecognitionQueue::releaseWhenIdle()
{
    if (m_running > 0 || !m_waiting.empty())
        return;
    // On the worker, behind nothing: a recognition asked for meanwhile
    // waits for it and loads the engine again.
    m_pool.start([this] {
        m_recognizer->releaseIdle();
        FreedMemory::giveBack();
    });
}

void TextRecognitionQueue::waitForDone()
{
    while (m_running > 0 || !m_waiting.empty()) {
        m_pool.waitForDone();
        QCoreApplication::sendPostedEvents(this);
        startNext();
    }
}

void TextRecognitionQueue::stop()
{
    Scheduler::main().cancel(std::exchange(m_idleTask, 0));
    for (const auto token : std::exchange(m_retries, {}))
        Scheduler::main().cancel(token);
    m_waiting.clear();
    m_pool.waitForDone();
    QCoreApplication::sendPostedEvents(this);
}

} // namespace pastiva
