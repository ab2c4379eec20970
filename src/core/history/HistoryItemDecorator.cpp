#include "core/history/HistoryItemDecorator.h"

#include "core/extensions/ImageResizing.h"
#include "core/history/ApplicationImageCache.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/text/Graphemes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace pastiva {

HistoryItemDecorator::HistoryItemDecorator(HistoryItemPtr item, KeyShortcuts shortcuts, QObject *parent)
    : QObject(parent)
    , m_item(std::move(item))
    , m_title(m_item->title())
    , m_shortcuts(std::move(shortcuts))
    , m_applicationImage(&ApplicationImageCache::shared().getImage(*m_item))
{
    m_observation = m_item->observe([this](HistoryItem::Field field) { itemChanged(field); });
    // Scaling waits for the event loop, so loading a long history stays quick;
    // only items with an image post anything (a posted event costs its
    // object's destruction a walk of the event queue).
    if (m_item->hasImageContent())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_imageTaskCancelled)
                    sizeImages();
            },
            Qt::QueuedConnection);
}

HistoryItemDecorator::~HistoryItemDecorator()
{
    m_item->unobserve(m_observation);
    if (m_isSelected)
        previewThrottler().cancel();
}

namespace {
Throttler *injectedPreviewThrottler = nullptr;
}

Throttler &HistoryItemDecorator::previewThrottler()
{
    if (injectedPreviewThrottler)
        return *injectedPreviewThrottler;
    static auto *const throttler = new Throttler(Defaults::shared().value(Keys::previewDelay) / 1000.0);
    return *throttler;
}

void HistoryItemDecorator::setPreviewThrottler(Throttler *throttler)
{
    injectedPreviewThrottler = throttler;
}

void HistoryItemDecorator::itemChanged(HistoryItem::Field field)
{
    // Delivered after the change, on the main thread, once per change.
    if (field == HistoryItem::Field::title)
        QMetaObject::invokeMethod(
            this, [this] { setTitle(m_item->title()); }, Qt::QueuedConnection);
    else if (field == HistoryItem::Field::pin)
        QMetaObject::invokeMethod(this, &HistoryItemDecorator::followPin, Qt::QueuedConnection);
}

void HistoryItemDecorator::followPin()
{
    // An unpinned item keeps its shortcuts until the history renumbers.
    if (const auto &pin = m_item->pin())
        setShortcuts(KeyShortcut::create(*pin));
}

void HistoryItemDecorator::setTitle(const QString &title)
{
    if (m_title != title) {
        m_title = title;
        emit titleChanged();
    }
}

void HistoryItemDecorator::setAttributedTitle(std::optional<AttributedTitle> title)
{
    if (m_attributedTitle != title) {
        m_attributedTitle = std::move(title);
        emit attributedTitleChanged();
    }
}

void HistoryItemDecorator::setVisible(bool visible)
{
    if (m_isVisible != visible) {
        m_isVisible = visible;
        emit visibleChanged();
    }
}

void HistoryItemDecorator::setSelected(bool selected)
{
    const bool changed = m_isSelected != selected;
    m_isSelected = selected;
    // On every assignment, not only on changes: selecting again restarts the wait.
    auto &throttler = previewThrottler();
    if (selected) {
        throttler.throttle([this, &throttler] {
            throttler.setMinimumDelay(0.2);
            setShowPreview(true);
        });
    } else {
        throttler.cancel();
        setShowPreview(false);
    }
    if (changed)
        emit selectedChanged();
}

void HistoryItemDecorator::setShowPreview(bool show)
{
    if (m_showPreview != show) {
        m_showPreview = show;
        emit showPreviewChanged();
    }
}

void HistoryItemDecorator::setShortcuts(KeyShortcuts shortcuts)
{
    auto sameKeys = [](const KeyShortcuts &a, const KeyShortcuts &b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (a[i].key != b[i].key || a[i].modifierFlags != b[i].modifierFlags)
                return false;
        }
        return true;
    };
    const bool changed = !sameKeys(m_shortcuts, shortcuts);
    m_shortcuts = std::move(shortcuts);
    if (changed)
        emit shortcutsChanged();
}

namespace {
QSizeF sharedPreviewImageSize(2048, 1536);
}

QSizeF HistoryItemDecorator::previewImageSize()
{
    return sharedPreviewImageSize;
}

void HistoryItemDecorator::setPreviewImageSize(const QSizeF &size)
{
    sharedPreviewImageSize = size;
}

QSizeF HistoryItemDecorator::thumbnailImageSize()
{
    return QSizeF(340, Defaults::shared().value(Keys::imageMaxHeight));
}

namespace {

// Decodes and scales the images of a history, one at a time: on the main
// thread a large image, or a slow file behind a file URL, would stall it.
QThreadPool &imagePool()
{
    static QThreadPool pool;
    pool.setMaxThreadCount(1);
    return pool;
}

} // namespace

void HistoryItemDecorator::sizeImages()
{
    auto source = m_item->imageSource();
    if (!source.bytes && source.file.isEmpty())
        return;
    const QSizeF preview = previewImageSize();
    const QSizeF thumbnail = thumbnailImageSize();
    const QPointer<HistoryItemDecorator> self(this);
    imagePool().start([self, source = std::move(source), preview, thumbnail] {
        const QImage image = source.decode(qint64(preview.width() * preview.height()));
        if (image.isNull())
            return;
        const QImage previewImage = resized(image, preview);
        const QImage thumbnailImage = resized(image, thumbnail);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, previewImage, thumbnailImage] {
                if (!self || self->m_imageTaskCancelled)
                    return;
                self->m_previewImage = previewImage;
                self->m_thumbnailImage = thumbnailImage;
                emit self->imagesChanged();
            },
            Qt::QueuedConnection);
    });
}

void HistoryItemDecorator::releaseImages()
{
    m_imageTaskCancelled = true;
    m_previewImage = QImage();
    m_thumbnailImage = QImage();
}

std::optional<QString> HistoryItemDecorator::application() const
{
    return ApplicationImageCache::shared().applicationName(*m_item);
}

QString HistoryItemDecorator::text() const
{
    return Graphemes::shortened(m_item->previewableText(10001), 10000);
}

void HistoryItemDecorator::highlight(const QString &query, const CharacterRanges &ranges)
{
    if (query.isEmpty() || m_title.isEmpty()) {
        setAttributedTitle(std::nullopt);
        return;
    }
    // A row shows no more of a title than this, so marking stops there too;
    // a match beyond it leaves the shown part unmarked.
    AttributedTitle attributed{Graphemes::shortened(m_title, 500), {}, Defaults::shared().value(Keys::highlightMatch)};
    const qsizetype length = Graphemes::count(attributed.text);
    for (const auto &range : ranges) {
        if (range.start >= 0 && range.start <= range.end && range.end <= length)
            attributed.marked.append(range);
    }
    setAttributedTitle(std::move(attributed));
}

} // namespace pastiva
