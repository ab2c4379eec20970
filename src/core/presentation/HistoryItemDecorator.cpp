#include "core/presentation/HistoryItemDecorator.h"

#include "core/presentation/ApplicationImageCache.h"
#include "core/presentation/ImageResizing.h"
#include "core/presentation/PresentationContext.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/text/Graphemes.h"

#include <QMetaMethod>

namespace pastiva {

HistoryItemDecorator::HistoryItemDecorator(
    PresentationContext &presentation, HistoryItemPtr item, KeyShortcuts shortcuts, QObject *parent)
    : QObject(parent)
    , m_presentation(presentation)
    , m_item(std::move(item))
    , m_title(m_item->title())
    , m_shortcuts(std::move(shortcuts))
    , m_applicationImage(&presentation.applicationImages().getImage(*m_item))
{
    m_observation = m_item->observe([this](HistoryItem::Field field) { itemChanged(field); });
    connect(m_applicationImage, &ApplicationImage::imageArrived, this, &HistoryItemDecorator::applicationImageChanged);
    // Only measured here: the pixels wait until a view shows them.
    if (m_item->hasImageContent())
        sizeImages();
}

HistoryItemDecorator::~HistoryItemDecorator()
{
    m_item->unobserve(m_observation);
    if (m_isSelected)
        m_presentation.previewThrottler().cancel();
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
        setShortcuts(KeyShortcut::create(*pin, m_presentation.defaults().value(Keys::pasteByDefault)));
}

void HistoryItemDecorator::setTitle(const QString &title)
{
    if (m_title != title) {
        m_title = title;
        m_titleShownCharacters = -1;
        emit titleChanged();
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
    auto &throttler = m_presentation.previewThrottler();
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

QSizeF HistoryItemDecorator::thumbnailImageSize() const
{
    return QSizeF(340, m_presentation.defaults().value(Keys::imageMaxHeight));
}

void HistoryItemDecorator::sizeImages()
{
    if (m_imagesReleased)
        return;
    ++m_imageGeneration;
    m_thumbnailImage = QImage();
    if (!std::exchange(m_sizePending, true))
        m_presentation.shownImages().request(this, ShownImages::Kind::size);
}

void HistoryItemDecorator::requestThumbnail()
{
    if (m_thumbnailSize.isEmpty() || m_thumbnailPending || m_imagesReleased)
        return;
    if (!m_thumbnailImage.isNull()) {
        m_presentation.shownImages().keepThumbnail(this); // painted again: among the latest
        return;
    }
    m_thumbnailPending = true;
    m_presentation.shownImages().request(this, ShownImages::Kind::thumbnail);
}

void HistoryItemDecorator::releaseThumbnail()
{
    m_thumbnailImage = QImage();
    m_thumbnailPending = false;
}

void HistoryItemDecorator::requestPreviewImage()
{
    if (!m_previewImage.isNull() || m_previewPending || m_imagesReleased || !m_item->hasImageContent())
        return;
    m_previewPending = true;
    m_presentation.shownImages().request(this, ShownImages::Kind::preview);
}

void HistoryItemDecorator::releasePreviewImage()
{
    m_previewImage = QImage();
    m_previewPending = false;
}

void HistoryItemDecorator::releaseImages()
{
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
    if (!wantsImage(kind))
        return; // released meanwhile
    if (generation != m_imageGeneration) {
        // Decoded for the rules before the last measuring: again with the new.
        m_presentation.shownImages().request(this, kind);
        return;
    }
    switch (kind) {
    case ShownImages::Kind::size: {
        m_sizePending = false;
        const auto size = decoded.isValid() ? resizedSize(decoded, thumbnailImageSize()) : QSize();
        if (size != m_thumbnailSize) {
            m_thumbnailSize = size;
            emit imagesChanged();
        }
        break;
    }
    case ShownImages::Kind::thumbnail:
        m_thumbnailPending = false;
        m_thumbnailImage = image;
        // The header told another size than the pixels (or no image came):
        // the row follows what is there.
        if (const QSize shown = image.isNull() ? QSize() : image.size(); shown != m_thumbnailSize) {
            m_thumbnailSize = shown;
            emit imagesChanged();
        }
        if (!image.isNull()) {
            m_presentation.shownImages().keepThumbnail(this);
            emit thumbnailChanged();
        }
        break;
    case ShownImages::Kind::preview:
        m_previewPending = false;
        m_previewImage = image;
        if (!image.isNull())
            m_presentation.shownImages().keepPreview(this);
        emit previewImageChanged();
        break;
    }
}

std::optional<QString> HistoryItemDecorator::application() const
{
    return m_presentation.applicationImages().applicationName(*m_item);
}

QString HistoryItemDecorator::text() const
{
    // Laying out costs by the UTF-16 unit, the mark stacked on a letter and
    // the emoji sequence, not by the character: one letter under 100,000
    // accents or 10,000 family emoji held the popup for seconds. These keep
    // the preview's layout within a few tens of milliseconds.
    constexpr Graphemes::LayoutBudget budget{20'000, 32, 400};
    return Graphemes::boundedForLayout(Graphemes::shortened(m_item->previewableText(10001), 10000), budget);
}

namespace {

// A row shows no more of a title than this, so marking stops there too; a
// match beyond it leaves the shown part unmarked.
constexpr qsizetype highlightedCharacters = 500;

// A row elides all it is given at every repaint: a title of one letter under
// 100,000 accents took a second each time. Cut for layout as the preview is,
// within characters, so the marks' character positions stay.
QString rowText(const QString &title)
{
    constexpr Graphemes::LayoutBudget budget{4000, 32, 40};
    return Graphemes::boundedForLayout(Graphemes::shortened(title, highlightedCharacters), budget);
}

// Whether `range` lies within the first `shown` characters, as a mark must.
bool isShown(const CharacterRange &range, qsizetype shown)
{
    return range.start >= 0 && range.start <= range.end && range.end <= shown;
}

} // namespace

qsizetype HistoryItemDecorator::shownCharacters(const QString &title) const
{
    // Counted once per title: each keystroke's search asks again.
    if (title.isSharedWith(m_title) || title == m_title) {
        if (m_titleShownCharacters < 0)
            m_titleShownCharacters = Graphemes::count(rowText(m_title));
        return m_titleShownCharacters;
    }
    return Graphemes::count(rowText(title));
}

QString HistoryItemDecorator::shownTitle() const
{
    return rowText(m_title);
}

const CharacterRanges &HistoryItemDecorator::Highlight::found() const
{
    if (deferred) {
        ranges = deferred->in(title);
        deferred.reset();
    }
    return ranges;
}

AttributedTitle HistoryItemDecorator::drawn(const Highlight &highlight) const
{
    AttributedTitle attributed{rowText(highlight.title), {}, highlight.style};
    const qsizetype shown = shownCharacters(highlight.title);
    for (const auto &range : highlight.found()) {
        if (isShown(range, shown))
            attributed.marked.append(range);
    }
    return attributed;
}

std::optional<AttributedTitle> HistoryItemDecorator::attributedTitle() const
{
    if (!m_highlight)
        return std::nullopt;
    return drawn(*m_highlight);
}

bool HistoryItemDecorator::drawnAlike(const std::optional<Highlight> &a, const std::optional<Highlight> &b) const
{
    if (!a || !b)
        return !a && !b;
    if (a->style != b->style)
        return false;
    // Ranges left for later are found here only for a row that is drawn,
    // the one kind that follows the change: no other needs to know.
    static const auto changedSignal = QMetaMethod::fromSignal(&HistoryItemDecorator::attributedTitleChanged);
    if ((a->deferred || b->deferred) && !isSignalConnected(changedSignal))
        return false;
    if (!a->title.isSharedWith(b->title) && a->title != b->title)
        return drawn(*a) == drawn(*b); // the title changed between two searches
    const auto &rangesA = a->found();
    const auto &rangesB = b->found();
    if (rangesA == rangesB)
        return true;
    // Marks that lie beyond the shown characters are not drawn: ranges that
    // differ only there draw the same title.
    const qsizetype shown = shownCharacters(a->title);
    auto next = [shown](const CharacterRanges &ranges, qsizetype &at) {
        while (at < ranges.size() && !isShown(ranges[at], shown))
            ++at;
        return at < ranges.size();
    };
    qsizetype i = 0, j = 0;
    for (;; ++i, ++j) {
        const bool moreA = next(rangesA, i);
        const bool moreB = next(rangesB, j);
        if (!moreA || !moreB)
            return moreA == moreB;
        if (rangesA[i] != rangesB[j])
            return false;
    }
}

void HistoryItemDecorator::highlight(const QString &query, const CharacterRanges &ranges)
{
    highlight(query, ranges, m_presentation.defaults().value(Keys::highlightMatch));
}

void HistoryItemDecorator::highlight(const QString &query, const CharacterRanges &ranges, HighlightMatch style)
{
    if (!query.isEmpty() && !m_title.isEmpty())
        setHighlight(Highlight{m_title, ranges, nullptr, style});
    else
        setHighlight(std::nullopt);
}

void HistoryItemDecorator::highlight(
    const QString &query, std::shared_ptr<const DeferredRanges> ranges, HighlightMatch style)
{
    if (!query.isEmpty() && !m_title.isEmpty())
        setHighlight(Highlight{m_title, {}, std::move(ranges), style});
    else
        setHighlight(std::nullopt);
}

void HistoryItemDecorator::setHighlight(std::optional<Highlight> highlight)
{
    const bool changed = !drawnAlike(m_highlight, highlight);
    m_highlight = std::move(highlight);
    if (changed)
        emit attributedTitleChanged();
}

} // namespace pastiva
