#pragma once

#include "core/history/ApplicationImage.h"
#include "core/history/AttributedTitle.h"
#include "core/history/CharacterRange.h"
#include "core/history/KeyShortcut.h"
#include "core/history/Throttler.h"
#include "core/models/HistoryItem.h"

#include <QImage>
#include <QObject>
#include <QUuid>

#include <optional>

namespace pastiva {

// What the views show of one history item, kept in step with the record.
// Observable: each property's signal fires only when it is set to a different
// value. Main thread only.
class HistoryItemDecorator final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryItemDecorator)

public:
    explicit HistoryItemDecorator(HistoryItemPtr item, KeyShortcuts shortcuts = {}, QObject *parent = nullptr);
    ~HistoryItemDecorator() override;

    // Shared by every decorator: a preview appears only once its item has
    // stayed selected for the delay.
    static Throttler &previewThrottler();
    static void setPreviewThrottler(Throttler *throttler); // for tests

    const QUuid &id() const { return m_id; }
    const HistoryItemPtr &item() const { return m_item; }

    const QString &title() const { return m_title; }
    void setTitle(const QString &title);
    const std::optional<AttributedTitle> &attributedTitle() const { return m_attributedTitle; }
    void setAttributedTitle(std::optional<AttributedTitle> title);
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

    const QImage &previewImage() const { return m_previewImage; }
    const QImage &thumbnailImage() const { return m_thumbnailImage; }
    // Scales the item's image for the preview and the row (again when the
    // row's image height changes), off the main thread; imagesChanged() once
    // done. Started once, soon after creation.
    void sizeImages();
    // Stops a pending scaling and drops the scaled images, when the history
    // lets the decorator go.
    void releaseImages();

    // The screen the popup opens on decides the preview's size.
    static QSizeF previewImageSize();
    static void setPreviewImageSize(const QSizeF &size);
    static QSizeF thumbnailImageSize();

    // The previewable text, cut to 10001 characters for the views.
    QString text() const;
    // The icon and the name of the application the copy came from.
    ApplicationImage &applicationImage() const { return *m_applicationImage; }
    std::optional<QString> application() const;

    // Marks the parts of the title that matched `query` in the highlight style.
    void highlight(const QString &query, const CharacterRanges &ranges);

signals:
    void titleChanged();
    void attributedTitleChanged();
    void visibleChanged();
    void selectedChanged();
    void shortcutsChanged();
    void showPreviewChanged();
    void imagesChanged();

private:
    void itemChanged(HistoryItem::Field field);
    void followPin();

    QUuid m_id = QUuid::createUuid();
    HistoryItemPtr m_item;
    QString m_title;
    std::optional<AttributedTitle> m_attributedTitle;
    bool m_isVisible = true;
    bool m_isSelected = false;
    KeyShortcuts m_shortcuts;
    bool m_showPreview = false;
    QImage m_previewImage;
    QImage m_thumbnailImage;
    bool m_imageTaskCancelled = false;
    ApplicationImage *m_applicationImage;
    int m_observation = 0;
};

} // namespace pastiva
