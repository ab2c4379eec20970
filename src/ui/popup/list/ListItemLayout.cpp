/*
 * Computes a row's height and the rectangles of its parts from the row's fields, the icon setting
 * and the font metrics. The height is settled first, and each part is then centred on the row's
 * middle. The horizontal position runs from the left while the shortcut column is set from the
 * right, and the title gets what remains between them.
 */
#include "ui/popup/list/ListItemLayout.h"

#include "ui/popup/list/ListRow.h"

#include <algorithm>

namespace pastiva {

namespace {

bool hasIcon(const ListRow &row, bool showApplicationIcons)
{
    return showApplicationIcons && row.appIcon;
}

// In logical units, so an image 40 pixels wide with a device pixel ratio of 2 counts as 20.
QSizeF pointSize(const QImage &image)
{
    return image.isNull() ? QSizeF() : image.deviceIndependentSize();
}

} // namespace

// At least 55, and more when a large font makes either text wider.
qreal ListItemLayout::modifiersWidth(const QFontMetricsF &metrics)
{
    const qreal longest = std::max(metrics.horizontalAdvance(QStringLiteral("Ctrl+Shift+")),
        metrics.horizontalAdvance(QStringLiteral("Alt+Shift+")));
    return std::max<qreal>(55, std::ceil(longest));
}

// The tallest part decides: an icon needs 15 + 2 * 5 = 25, more than the minimum of 22, and a
// thumbnail 40 high needs 50. The thumbnail counts by imageSize, so the row does not jump when its
// pixels arrive.
qreal ListItemLayout::height(const ListRow &row, bool showApplicationIcons, const QFontMetricsF &metrics)
{
    qreal height = std::max(minimumHeight, std::ceil(metrics.height()));
    if (hasIcon(row, showApplicationIcons))
        height = std::max(height, iconSize + 2 * iconVerticalPadding);
    if (!row.accessoryImage.isNull())
        height = std::max(height, pointSize(row.accessoryImage).height() + 2 * imagePadding);
    if (!row.imageSize.isEmpty())
        height = std::max(height, row.imageSize.height() + 2 * imagePadding);
    return height;
}

ListItemLayout ListItemLayout::of(
    const ListRow &row, bool showApplicationIcons, qreal top, qreal width, const QFontMetricsF &metrics)
{
    ListItemLayout layout;
    const qreal rowHeight = height(row, showApplicationIcons, metrics);
    const qreal middle = top + rowHeight / 2;
    auto centred = [middle](qreal x, QSizeF size) { return QRectF(QPointF(x, middle - size.height() / 2), size); };

    // With icons on, a row without one (a footer action) keeps the icon's
    // column empty, so that every title starts at the same place.
    qreal x = showApplicationIcons ? iconLeftPadding + iconSize : 0;
    if (hasIcon(row, showApplicationIcons))
        layout.icon = centred(iconLeftPadding, QSizeF(iconSize, iconSize));
    // Content starts at 4 + 15 + 5 = 24 with icons on and at 10 with them off.
    x += showApplicationIcons ? gapWithIcons : gapWithoutIcons;

    if (!row.accessoryImage.isNull()) {
        layout.accessory = centred(x, pointSize(row.accessoryImage));
        x = layout.accessory.right() + imagePadding;
    }

    const qreal lineHeight = std::ceil(metrics.height());
    if (row.shortcuts.isEmpty()) {
        layout.shortcut = QRectF(width - emptyShortcutWidth, top, emptyShortcutWidth, rowHeight);
    } else {
        const qreal modifiers = modifiersWidth(metrics);
        const qreal cell = modifiers + keySpacing + keyWidth;
        // In a row 300 wide with modifiers of 55, the cell is 55 + 1 + 12 = 68 and starts at 300 -
        // 10 - 68 = 222.
        const qreal left = width - shortcutRightPadding - cell;
        layout.shortcut = QRectF(left, top, cell + shortcutRightPadding, rowHeight);
        layout.modifiers = centred(left, QSizeF(modifiers, lineHeight));
        layout.key = centred(left + modifiers + keySpacing, QSizeF(keyWidth, lineHeight));
    }

    if (!row.imageSize.isEmpty()) {
        layout.image = centred(x, row.imageSize);
    } else {
        // Continuing that row, a title at 24 ends at 217 and is 193 wide. In a row too narrow for
        // any title the width stops at 0, and the delegate then draws none.
        const qreal titleWidth = std::max<qreal>(0, layout.shortcut.left() - titleRightPadding - x);
        layout.title = centred(x, QSizeF(titleWidth, lineHeight));
    }
    return layout;
}

} // namespace pastiva
