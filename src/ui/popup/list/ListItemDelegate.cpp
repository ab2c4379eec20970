/*
 * Measures and paints one row of a history list model. Both paths read the row from the model and
 * hand it to ListItemLayout with the same icon setting and cached font metrics, which keeps the
 * painted parts within the measured height. Painting then draws the highlight, the images or
 * title, and last the shortcuts that the held modifiers make visible. Indexes of another kind of
 * model get an empty size and no painting.
 */
#include "ui/popup/list/ListItemDelegate.h"

#include "core/popup/ModifierFlags.h"
#include "core/presentation/ApplicationImage.h"
#include "core/presentation/KeyShortcut.h"
#include "core/presentation/ModifierDescription.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "ui/popup/list/HistoryListModel.h"
#include "ui/popup/list/ListItemLayout.h"
#include "ui/popup/list/ListItemTitle.h"

#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>

#include <atomic>

namespace pastiva {

namespace {

// Shared by all delegates in the process, and counted per row painted, so one row painted twice
// adds two.
std::atomic<qint64> paintCount = 0;

const HistoryListModel *listModel(const QModelIndex &index)
{
    return qobject_cast<const HistoryListModel *>(index.model());
}

} // namespace

ListItemDelegate::ListItemDelegate(
    const Defaults &defaults, const KeyCodeMapper &mapper, const ModifierFlags &modifierFlags, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_defaults(defaults)
    , m_mapper(mapper)
    , m_modifierFlags(modifierFlags)
{
}

// The reference points into the cache, so it holds only until a call with a different font
// replaces the metrics.
const QFontMetricsF &ListItemDelegate::metrics(const QFont &font) const
{
    // Asked for every row at each change of the list: made again only when
    // the font changes.
    if (!m_metrics || m_metricsFont != font) {
        m_metricsFont = font;
        m_metrics.emplace(font);
    }
    return *m_metrics;
}

qint64 ListItemDelegate::paintedRows()
{
    return paintCount;
}

// Reads the icon setting once for a run of sizeHint() calls, which would otherwise look it up for
// each row. The value found on entry is kept, so an inner pass that ends gives the outer one its
// value back and the outermost leaves it unset.
ListItemDelegate::MeasuringPass::MeasuringPass(const ListItemDelegate &delegate)
    : m_delegate(delegate)
    , m_outer(delegate.m_passShowIcons)
{
    m_delegate.m_passShowIcons = m_delegate.m_defaults.value(Keys::showApplicationIcons);
}

ListItemDelegate::MeasuringPass::~MeasuringPass()
{
    m_delegate.m_passShowIcons = m_outer;
}

// Uses the reduced row of the model, as only the fields that affect the height matter here. The
// height is rounded up, so 23.2 becomes 24 and nothing is cut off at the bottom.
QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = listModel(index);
    if (!model)
        return {};
    const auto row = model->sizingRow(index.row());
    const bool showIcons = m_passShowIcons ? *m_passShowIcons : m_defaults.value(Keys::showApplicationIcons);
    const qreal height = ListItemLayout::height(row, showIcons, metrics(option.font));
    return QSize(option.rect.width(), int(std::ceil(height)));
}

void ListItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = listModel(index);
    if (!model)
        return;
    ++paintCount;
    // Asked for here and not while measuring, so images are decoded just for rows that come to be
    // painted.
    model->requestImages(index.row());
    const auto row = model->row(index.row());
    const bool showIcons = m_defaults.value(Keys::showApplicationIcons);
    const QRectF bounds = option.rect;
    const auto &fontMetrics = metrics(option.font);
    // The layout starts at 0, so its rectangles are relative to the row. The painter is moved to
    // the row's corner below to match.
    const auto layout = ListItemLayout::of(row, showIcons, 0, bounds.width(), fontMetrics);

    painter->save();
    painter->translate(bounds.topLeft());
    const QRectF rowRect(0, 0, bounds.width(), bounds.height());
    painter->setClipRect(rowRect);
    const auto &palette = option.palette;
    if (row.isSelected) {
        // The active colours are used whatever the window's state, so the selection looks the same
        // when the window is not active.
        QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
        highlight.setAlphaF(0.8f);
        QPainterPath rounded;
        rounded.addRoundedRect(rowRect, ListItemLayout::cornerRadius, ListItemLayout::cornerRadius);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(rounded, highlight);
        painter->setRenderHint(QPainter::Antialiasing, false);
    }
    // The images are drawn at their own size: thumbnails and icons come scaled.
    const QColor textColor
        = palette.color(QPalette::Active, row.isSelected ? QPalette::HighlightedText : QPalette::Text);
    painter->setPen(textColor);

    if (!layout.icon.isEmpty()) {
        // The layout gives the size in logical pixels, and the device's ratio lets the icon supply
        // enough pixels for a dense screen. A non-empty icon rectangle relies on the row having an
        // app icon.
        const auto image = row.appIcon->image(layout.icon.size().toSize(), painter->device()->devicePixelRatioF());
        painter->drawImage(layout.icon, image);
    }
    if (!layout.accessory.isEmpty())
        painter->drawImage(layout.accessory, row.accessoryImage);
    if (!layout.image.isEmpty()) {
        // Until the pixels come, the thumbnail's place stays empty: no title
        // or other picture shows where the image will be.
        if (!row.image.isNull())
            painter->drawImage(layout.image, row.image);
    } else if (layout.title.width() > 0) {
        const auto title
            = ListItemTitle::of(row.title, row.attributedTitle, option.font, fontMetrics, layout.title.width());
        QTextLayout text(title.text, option.font, painter->device());
        text.setFormats(title.formats);
        QTextOption textOption(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
        textOption.setWrapMode(QTextOption::NoWrap);
        text.setTextOption(textOption);
        text.beginLayout();
        auto line = text.createLine();
        if (line.isValid())
            line.setLineWidth(layout.title.width());
        text.endLayout();
        painter->save();
        // Replaces the row's clip with one as wide as the title and as tall as the row. With a
        // title from 4 to 20 in a row of 24, the clip runs from 0 to 24. The restore below brings
        // the row's clip back for the shortcuts.
        painter->setClipRect(
            layout.title.adjusted(0, -layout.title.top(), 0, rowRect.height() - layout.title.bottom()));
        // Vertically centred on the row, whatever the line's own height (a
        // line of stacked combining marks is drawn clipped, not taller).
        const qreal lineHeight = line.isValid() ? line.height() : 0;
        // In a row of 24, a line of 16 starts at 4, and a line of 30 starts at -3 and loses the
        // same amount above and below.
        text.draw(painter, QPointF(layout.title.left(), rowRect.height() / 2 - lineHeight / 2));
        painter->restore();
    }
    paintShortcuts(*painter, row, layout, option.font);
    painter->restore();
}

// Splits a shortcut into the two texts that are painted. A description of three characters gives
// two of modifiers and one of key. Without a description the key's native name is used, which can
// be several characters long, and with no key or name there is nothing to paint.
std::optional<ListItemDelegate::ShortcutText> ListItemDelegate::shortcutText(
    const KeyShortcut &shortcut, const KeyCodeMapper &mapper)
{
    // The last character is the key, everything before it the modifiers.
    if (const auto description = shortcut.description(mapper); !description.isEmpty())
        return ShortcutText{description.chopped(1), description.right(1)};
    if (!shortcut.key)
        return std::nullopt;
    const auto name = QKeySequence(*shortcut.key).toString(QKeySequence::NativeText);
    if (name.isEmpty())
        return std::nullopt;
    return ShortcutText{modifierDescription(shortcut.modifierFlags), name};
}

void ListItemDelegate::paintShortcuts(
    QPainter &painter, const ListRow &row, const ListItemLayout &layout, const QFont &font) const
{
    const auto held = m_modifierFlags.flags();
    for (const auto &shortcut : row.shortcuts) {
        // Visibility is judged against the row's other shortcuts as well as the held modifiers, so
        // it can change with each press.
        if (!shortcut.isVisible(row.shortcuts, held))
            continue;
        const auto text = shortcutText(shortcut, m_mapper);
        if (!text)
            continue;
        painter.save();
        painter.setOpacity(0.7);
        painter.setFont(font);
        // Modifiers end at the right of their box and the key starts at the left of its own, so
        // single keys line up from row to row.
        if (text->key.size() == 1) {
            painter.drawText(layout.modifiers, Qt::AlignRight | Qt::AlignVCenter, text->modifiers);
            painter.drawText(layout.key, Qt::AlignLeft | Qt::AlignVCenter, text->key);
        } else {
            // A key's name is wider than the key's box: the chord ends where
            // the box does, reaching left over the row's free space.
            const QRectF chord(0, layout.key.top(), layout.key.right(), layout.key.height());
            painter.drawText(chord, Qt::AlignRight | Qt::AlignVCenter, text->modifiers + text->key);
        }
        painter.restore();
    }
}

} // namespace pastiva
