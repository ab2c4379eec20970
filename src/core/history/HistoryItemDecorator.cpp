#include "core/history/HistoryItemDecorator.h"

#include "core/extensions/ImageResizing.h"
#include "core/history/ApplicationImageCache.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/text/Graphemes.h"

#include <QCoreApplication>

namespace pastiva {

// The item must not be null: the initializers read it at once. They run in the order the members
// are declared, so m_item is filled before the title and the application image are taken from it.
HistoryItemDecorator::HistoryItemDecorator(HistoryItemPtr item, KeyShortcuts shortcuts, QObject *parent)
    : QObject(parent)
    , m_item(std::move(item))
    , m_title(m_item->title())
    , m_shortcuts(std::move(shortcuts))
    , m_applicationImage(&ApplicationImageCache::shared().getImage(*m_item))
{
    m_observation = m_item->observe([this](HistoryItem::Field field) { itemChanged(field); });
    // Only measured here: the pixels wait until a view shows them.
    if (m_item->hasImageContent())
        sizeImages();
}

// The observer captures this object, so it has to go first. The throttler is shared: cancelling it
// from an unselected decorator would stop the wait of whichever item is selected.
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
    // Created on first use, so the setting is read once: a stored 1500 becomes a delay of 1.5.
    static auto *const throttler = new Throttler(Defaults::shared().value(Keys::previewDelay) / 1000.0);
    return *throttler;
}

void HistoryItemDecorator::setPreviewThrottler(Throttler *throttler)
{
    injectedPreviewThrottler = throttler;
}

// The queued calls read the item when they run, so two title changes made in a row both deliver
// the latest title, and the second emits nothing.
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

// Since the throttler is shared, a caller moving the selection has to deselect the old item before
// selecting the new one; in the other order the deselection cancels the new item's wait.
void HistoryItemDecorator::setSelected(bool selected)
{
    const bool changed = m_isSelected != selected;
    m_isSelected = selected;
    // On every assignment, not only on changes: selecting again restarts the wait.
    auto &throttler = previewThrottler();
    if (selected) {
        throttler.throttle([this, &throttler] {
            // Once one preview has appeared, the following ones come after this shorter delay.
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
    // Ids are left out of the comparison: KeyShortcut::create() makes new ones each time, so the
    // same keys would otherwise count as a change.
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
    // Stored even when the keys are equal, so the ids are those of the latest list.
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

// Read when a decode starts: images already held keep the size they were made with.
void HistoryItemDecorator::setPreviewImageSize(const QSizeF &size)
{
    sharedPreviewImageSize = size;
}

QSizeF HistoryItemDecorator::thumbnailImageSize()
{
    return QSizeF(340, Defaults::shared().value(Keys::imageMaxHeight));
}

void HistoryItemDecorator::sizeImages()
{
    if (m_imagesReleased)
        return;
    // An answer still being decoded now carries an older number, and imageArrived() asks for it
    // again.
    ++m_imageGeneration;
    // Only the pixels go. The reserved size stays until the new one is known, so the row does not
    // collapse meanwhile.
    m_thumbnailImage = QImage();
    // The flag goes up before the request, because request() may start at once and skips a
    // decorator that does not want the image. With a measuring already pending, no second one is
    // queued.
    if (!std::exchange(m_sizePending, true))
        ShownImages::shared().request(this, ShownImages::Kind::size);
}

void HistoryItemDecorator::requestThumbnail()
{
    // An empty size means not yet measured or not decodable; in both cases there is nothing to
    // request.
    if (m_thumbnailSize.isEmpty() || m_thumbnailPending || m_imagesReleased)
        return;
    if (!m_thumbnailImage.isNull()) {
        ShownImages::shared().keepThumbnail(this); // painted again: among the latest
        return;
    }
    m_thumbnailPending = true;
    ShownImages::shared().request(this, ShownImages::Kind::thumbnail);
}

// Lowering the flag is what withdraws a request: its entry stays queued and is skipped when its
// turn comes, or its answer is dropped. The measured size is kept.
void HistoryItemDecorator::releaseThumbnail()
{
    m_thumbnailImage = QImage();
    m_thumbnailPending = false;
}

// A failed decode leaves a null image and no pending flag, so the next call tries again.
void HistoryItemDecorator::requestPreviewImage()
{
    if (!m_previewImage.isNull() || m_previewPending || m_imagesReleased || !m_item->hasImageContent())
        return;
    m_previewPending = true;
    ShownImages::shared().request(this, ShownImages::Kind::preview);
}

void HistoryItemDecorator::releasePreviewImage()
{
    m_previewImage = QImage();
    m_previewPending = false;
}

void HistoryItemDecorator::releaseImages()
{
    // Never lowered again here, which turns later measurings and requests into no-ops.
    m_imagesReleased = true;
    m_sizePending = false;
    releaseThumbnail();
    releasePreviewImage();
}

bool HistoryItemDecorator::wantsImage(ShownImages::Kind kind) const
{
    switch (kind) {
    case ShownImages::Kind::size:
        return m_sizePending;
    case ShownImages::Kind::thumbnail:
        return m_thumbnailPending;
    case ShownImages::Kind::preview:
        return m_previewPending;
    }
    return false;
}

void HistoryItemDecorator::imageArrived(ShownImages::Kind kind, QSize decoded, const QImage &image, quint64 generation)
{
    // Checked before the generation, so that a withdrawn request is not queued once more.
    if (!wantsImage(kind))
        return; // released meanwhile
    if (generation != m_imageGeneration) {
        // Decoded for the rules before the last measuring: again with the new.
        ShownImages::shared().request(this, kind);
        return;
    }
    switch (kind) {
    case ShownImages::Kind::size: {
        m_sizePending = false;
        // A failed measuring gives the same invalid size a new decorator starts with, so a first
        // failure emits nothing.
        const auto size = decoded.isValid() ? resizedSize(decoded, thumbnailImageSize()) : QSize();
        if (size != m_thumbnailSize) {
            m_thumbnailSize = size;
            emit imagesChanged();
        }
        break;
    }
    case ShownImages::Kind::thumbnail:
        // Lowered before the signals, so a slot can ask for the image again.
        m_thumbnailPending = false;
        m_thumbnailImage = image;
        // The header told another size than the pixels (or no image came):
        // the row follows what is there.
        if (const QSize shown = image.isNull() ? QSize() : image.size(); shown != m_thumbnailSize) {
            m_thumbnailSize = shown;
            emit imagesChanged();
        }
        if (!image.isNull()) {
            // May release the oldest thumbnail of another decorator, but not this one, which
            // becomes the latest.
            ShownImages::shared().keepThumbnail(this);
            emit thumbnailChanged();
        }
        break;
    case ShownImages::Kind::preview:
        m_previewPending = false;
        m_previewImage = image;
        if (!image.isNull())
            ShownImages::shared().keepPreview(this);
        // Also sent for a null image, so that a waiting preview learns that none will come.
        emit previewImageChanged();
        break;
    }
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
