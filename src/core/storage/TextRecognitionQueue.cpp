#include "core/storage/TextRecognitionQueue.h"

#include "platform/TextRecognizer.h"

#include <QCoreApplication>

#include <cstdio>

namespace pastiva {

TextRecognitionQueue::TextRecognitionQueue(const TextRecognizer *recognizer, QObject *parent)
    : QObject(parent)
    , m_recognizer(recognizer)
{
    // One at a time: recognition is heavy, and a burst of screenshots should
    // not take every core.
    m_pool.setMaxThreadCount(1);
}

TextRecognitionQueue::~TextRecognitionQueue()
{
    m_pool.waitForDone();
}

void TextRecognitionQueue::recognize(const HistoryItemPtr &item, QImage image)
{
    if (!m_recognizer || image.isNull())
        return;
    std::weak_ptr<HistoryItem> weak = item;
    m_pool.start([this, weak, image = std::move(image)] {
        const auto result = m_recognizer->recognize(image);
        QMetaObject::invokeMethod(
            this, [this, weak, result] { apply(weak, result.lines, result.error); }, Qt::QueuedConnection);
    });
}

void TextRecognitionQueue::apply(const std::weak_ptr<HistoryItem> &item, const QStringList &lines, const QString &error)
{
    if (!error.isEmpty()) {
        std::printf("Unable to perform the request: %s.\n", error.toLocal8Bit().constData());
        std::fflush(stdout);
    } else if (const auto alive = item.lock(); alive && !alive->isDeleted()) {
        alive->setTitle(lines.join(u'\n'));
    }
    emit finished();
}

void TextRecognitionQueue::waitForDone()
{
    m_pool.waitForDone();
    QCoreApplication::sendPostedEvents(this);
}

} // namespace pastiva
