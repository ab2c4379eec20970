#pragma once

#include "core/models/HistoryItem.h"
#include "core/presentation/ApplicationImage.h"
#include "core/presentation/AttributedTitle.h"
#include "core/presentation/CharacterRange.h"
#include "core/presentation/DeferredRanges.h"
#include "core/presentation/KeyShortcut.h"
#include "core/presentation/ShownImages.h"

#include <QImage>
#include <QObject>
#include <QUuid>

#include <optional>

namespace pastiva {

class PresentationContext;

// What the views show of one history item, kept in step with the record.
// Observable: each property's signal fires only when it is set to a different
// value. Main thread only.
class HistoryItemDecorator final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryItemDecorator)

public:
    HistoryItemDecorator(
        PresentationContext &presentation, HistoryItemPtr item, KeyShortcuts shortcuts = {}, QObject *parent = nullptr);
    ~HistoryItemDecorator() override;

    const QUuid &id() const { return m_id; }
    const HistoryItemPtr &item() const { return m_item; }

    const QString &title() const { return m_title; }
    void setTitle(const QString &title);
    // The title as a row draws it: its first 501 characters, cut for layout
    // (see Graphemes::boundedForLayout).
    QString shownTitle() const;
    // The title as a row draws it while a search marks it: none when the
    // plain title is shown. Built when asked, so only for the rows drawn: a
    // search over a long history marks thousands of titles and a screenful
    // is seen. attributedTitleChanged() when what it answers changes.
    std::optional<AttributedTitle> attributedTitle() const;
    bool isVisible() const { return m_isVisible; }
    void setVisible(bool visible);
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    const KeyShortcuts &shortcuts() const { return m_shortcuts; }
    void setShortcuts(KeyShortcuts shortcuts);

    bool showPreview() const { return m_showPreview; }
    void setShowPreview(bool show);

    bool isPinned() const { return m_item->pin().has_value(); }
    bool isUnpinned() const { return !isPinned(); }

    // The item's image as the views show it. Pixels are decoded only for
    // what is about to be shown, off the main thread (see ShownImages); the
    // thumbnail's size is known before them, so a row has its height at once.
    //
    // The size the row reserves for the thumbnail: read from the image's
    // header soon after creation (again when the row's image height changes),
    // empty until then and for an item without a decodable image;
    // imagesChanged() when it changes.
    QSize thumbnailSize() const { return m_thumbnailSize; }
    // The thumbnail's pixels, null until requested and decoded.
    const QImage &thumbnailImage() const { return m_thumbnailImage; }
    // For a row about to be painted: decodes the thumbnail unless it is held
    // already; thumbnailChanged() once it is.
    void requestThumbnail();
    void releaseThumbnail();
    // The image for the preview, fitted to previewImageSize() when decoded.
    const QImage &previewImage() const { return m_previewImage; }
    // For a preview about to show: decodes its image, previewImageChanged()
    // once done (with a null image when it would not decode).
    void requestPreviewImage();
    bool isPreviewImagePending() const { return m_previewPending; }
    void releasePreviewImage();
    // Measures the image for the row again (the row's image height changed).
    void sizeImages();
    // Drops every image and stops what is pending, for good: the history
    // lets the decorator go.
    void releaseImages();

    // The screen the popup opens on decides the preview's size.
    static QSizeF previewImageSize();
    static void setPreviewImageSize(const QSizeF &size);
    QSizeF thumbnailImageSize() const;

    // The previewable text, cut to 10001 characters and then to what its
    // layout may cost (see Graphemes::boundedForLayout) for the preview.
    QString text() const;
    // The icon and the name of the application the copy came from.
    ApplicationImage &applicationImage() const { return *m_applicationImage; }
    std::optional<QString> application() const;

    // Marks the parts of the title that matched `query` in the highlight style.
    void highlight(const QString &query, const CharacterRanges &ranges);
    // As above, in `style`: a search reads the setting once for all its results.
    void highlight(const QString &query, const CharacterRanges &ranges, HighlightMatch style);
    // As above, with ranges the search left to be found when first needed.
    void highlight(const QString &query, std::shared_ptr<const DeferredRanges> ranges, HighlightMatch style);

signals:
    void titleChanged();
    void attributedTitleChanged();
    void visibleChanged();
    void selectedChanged();
    void shortcutsChanged();
    void showPreviewChanged();
    void imagesChanged();
    void thumbnailChanged();
    void previewImageChanged();
    // The application's icon, drawn away from the main thread, has arrived.
    void applicationImageChanged();

private:
    friend class ShownImages;
    bool wantsImage(ShownImages::Kind kind) const;
    quint64 imageGeneration() const { return m_imageGeneration; }
    // `decoded` is the image's size as decoded, `image` the scaled pixels
    // (a size request has none); from the decoding of `generation`.
    void imageArrived(ShownImages::Kind kind, QSize decoded, const QImage &image, quint64 generation);

    void itemChanged(HistoryItem::Field field);
    void followPin();

    // What the last highlight() was given: the title as it was then (the
    // marks stay on it until the next search), the ranges and the style.
    struct Highlight {
        QString title;
        mutable CharacterRanges ranges; // as given, or once found...
        mutable std::shared_ptr<const DeferredRanges> deferred; // ...by this
        HighlightMatch style = HighlightMatch::bold;

        const CharacterRanges &found() const;
    };
    void setHighlight(std::optional<Highlight> highlight);
    AttributedTitle drawn(const Highlight &highlight) const;
    bool drawnAlike(const std::optional<Highlight> &a, const std::optional<Highlight> &b) const;
    qsizetype shownCharacters(const QString &title) const;

    PresentationContext &m_presentation;
    QUuid m_id = QUuid::createUuid();
    HistoryItemPtr m_item;
    QString m_title;
    std::optional<Highlight> m_highlight; // none: the plain title is shown
    mutable qsizetype m_titleShownCharacters = -1; // of m_title, counted when first needed
    bool m_isVisible = true;
    bool m_isSelected = false;
    KeyShortcuts m_shortcuts;
    bool m_showPreview = false;
    QSize m_thumbnailSize;
    QImage m_thumbnailImage;
    QImage m_previewImage;
    bool m_sizePending = false;
    bool m_thumbnailPending = false;
    bool m_previewPending = false;
    bool m_imagesReleased = false;
    quint64 m_imageGeneration = 0; // a new measuring makes what is on its way stale
    ApplicationImage *m_applicationImage;
    int m_observation = 0;
};

} // namespace pastiva
