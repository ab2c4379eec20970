/*
 * Feeds image requests one by one to a worker thread and hands the results back to their
 * decorators. A request waits in its kind's queue until startNext() takes it; the worker decodes,
 * then posts finish() to this object's thread, which delivers the answer and starts the next.
 * Separately, lists of the decorators holding images decide whose pixels are released.
 */
#include "core/presentation/ShownImages.h"

#include "core/presentation/HistoryItemDecorator.h"
#include "core/presentation/ImageResizing.h"
#include "core/storage/FreedMemory.h"

#include <QCoreApplication>

#include <algorithm>

namespace pastiva {

ShownImages::ShownImages()
{
    m_pool.setMaxThreadCount(1);
}

namespace {

// Must list each Kind: startNext() dereferences its search here unchecked, so a waiting kind left
// out would read past the end.
constexpr ShownImages::Kind byPriority[]
    = {ShownImages::Kind::thumbnail, ShownImages::Kind::preview, ShownImages::Kind::size};

} // namespace

void ShownImages::request(HistoryItemDecorator *decorator, Kind kind)
{
    waiting(kind).push_back({decorator, kind});
    startNext();
}

std::deque<ShownImages::Request> &ShownImages::waiting(Kind kind)
{
    return m_waiting[int(kind)];
}

bool ShownImages::hasWaiting() const
{
    return std::any_of(std::begin(m_waiting), std::end(m_waiting), [](const auto &queue) { return !queue.empty(); });
}

void ShownImages::startNext()
{
    // A loop, since a request that is dropped or answered without decoding leaves m_running false,
    // and no finish() would come to move the queue on.
    while (!m_running && hasWaiting()) {
        const auto kind = *std::find_if(
            std::begin(byPriority), std::end(byPriority), [this](Kind k) { return !waiting(k).empty(); });
        auto &queue = waiting(kind);
        const Request request = queue.front();
        queue.pop_front();
        auto *decorator = request.decorator.data();
        if (!decorator || !decorator->wantsImage(request.kind))
            continue;
        auto source = decorator->item()->imageSource();
        if (!source.bytes && source.file.isEmpty()) {
            decorator->imageArrived(request.kind, {}, {}, decorator->imageGeneration());
            continue;
        }
        const QSizeF preview = HistoryItemDecorator::previewImageSize();
        const QSizeF bound = request.kind == Kind::preview ? preview : decorator->thumbnailImageSize();
        // The preview's area is the pixel limit for each kind, thumbnails included; `bound` only
        // shapes the resizing afterwards.
        const auto pixels = qint64(preview.width() * preview.height());
        // Taken along with the source and returned with the result, so imageArrived() learns which
        // generation the pixels belong to.
        const quint64 generation = decorator->imageGeneration();
        m_running = true;
        m_pool.start([this, request, source = std::move(source), bound, pixels, generation] {
            QSize decoded;
            QImage image;
            if (request.kind == Kind::size) {
                decoded = source.decodedSize(pixels);
                if (!decoded.isValid()) // a format whose header does not tell
                    decoded = source.decode(pixels).size();
            } else {
                image = resized(source.decode(pixels), bound);
                decoded = image.size();
            }
            // Queued, so the decorator is touched only on this object's thread, never by the
            // worker.
            QMetaObject::invokeMethod(
                this, [this, request, decoded, image, generation] { finish(request, decoded, image, generation); },
                Qt::QueuedConnection);
        });
    }
}

void ShownImages::finish(const Request &request, QSize decoded, const QImage &image, quint64 generation)
{
    // Cleared first, or startNext() would find a decode still running and do nothing.
    m_running = false;
    if (auto *decorator = request.decorator.data())
        decorator->imageArrived(request.kind, decoded, image, generation);
    startNext();
}

namespace {

// Moves `decorator` to the end of `held`, the place of the latest.
void moveToEnd(std::deque<QPointer<HistoryItemDecorator>> &held, HistoryItemDecorator *decorator)
{
    // Entries of destroyed decorators go too, so they don't use up capacity.
    held.erase(std::remove_if(held.begin(), held.end(), [decorator](const auto &d) { return !d || d == decorator; }),
        held.end());
    held.emplace_back(decorator);
}

} // namespace

void ShownImages::keepThumbnail(HistoryItemDecorator *decorator)
{
    moveToEnd(m_held, decorator);
    while (int(m_held.size()) > m_capacity) {
        const auto oldest = m_held.front();
        m_held.pop_front();
        if (oldest)
            oldest->releaseThumbnail();
    }
}

void ShownImages::keepPreview(HistoryItemDecorator *decorator)
{
    moveToEnd(m_previews, decorator);
}

void ShownImages::setCapacity(int capacity)
{
    // At least 1, so keepThumbnail() never releases the thumbnail it was just told of. A lower
    // capacity takes effect at the next keepThumbnail().
    m_capacity = std::max(1, capacity);
}

void ShownImages::releaseAllBut(const QSet<const HistoryItemDecorator *> &keep)
{
    // The queue is emptied before the loop, so kept requests can be pushed back in their old order
    // while the taken ones are walked. A decode already running is not stopped.
    for (const auto &request : std::exchange(waiting(Kind::thumbnail), {})) {
        if (request.decorator && keep.contains(request.decorator.data()))
            waiting(Kind::thumbnail).push_back(request);
        else if (request.decorator)
            request.decorator->releaseThumbnail();
    }
    for (const auto &request : std::exchange(waiting(Kind::preview), {})) {
        if (request.decorator)
            request.decorator->releasePreviewImage();
    }
    for (const auto &decorator : std::exchange(m_previews, {})) {
        if (decorator)
            decorator->releasePreviewImage();
    }
    const auto held = std::exchange(m_held, {});
    for (const auto &decorator : held) {
        if (!decorator)
            continue;
        if (keep.contains(decorator.data()))
            m_held.push_back(decorator);
        else
            decorator->releaseThumbnail();
    }
    FreedMemory::giveBack();
}

void ShownImages::waitForDone()
{
    // The pool being idle is not enough: finish() is still a posted event, and delivering it may
    // start another decode.
    while (m_running || hasWaiting()) {
        m_pool.waitForDone();
        QCoreApplication::sendPostedEvents(this);
    }
}

} // namespace pastiva
