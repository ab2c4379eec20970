#pragma once

#include <QFontMetricsF>
#include <QRectF>

namespace pastiva {

struct ListRow;

// Where the parts of a row go, left to right: the application icon, a gap,
// the colour swatch, the thumbnail or the title, and the shortcut column at
// the right. One place for the row's numbers, so that painting, hit testing
// and the list's height agree.
struct ListItemLayout {
    static constexpr qreal minimumHeight = 22;
    static constexpr qreal iconSize = 15;
    static constexpr qreal iconLeftPadding = 4;
    static constexpr qreal iconVerticalPadding = 5;
    static constexpr qreal gapWithIcons = 5;
    static constexpr qreal gapWithoutIcons = 10;
    static constexpr qreal imagePadding = 5; // right, above and below swatch and thumbnail
    static constexpr qreal titleRightPadding = 5;
    static constexpr qreal shortcutRightPadding = 10;
    static constexpr qreal emptyShortcutWidth = 50;
    static constexpr qreal keyWidth = 12;
    // None: the key follows its modifiers as in "Ctrl+1", each key of the
    // column starting at the same place.
    static constexpr qreal keySpacing = 0;
    static constexpr qreal cornerRadius = 4;

    QRectF icon; // empty without an icon
    QRectF accessory;
    QRectF image;
    QRectF title; // empty when the row shows a thumbnail
    QRectF shortcut; // the reserved column, also when the row has no shortcut
    QRectF modifiers;
    QRectF key;

    // A row of `width` in the list at `top`.
    static ListItemLayout of(
        const ListRow &row, bool showApplicationIcons, qreal top, qreal width, const QFontMetricsF &metrics);
    static qreal height(const ListRow &row, bool showApplicationIcons, const QFontMetricsF &metrics);
    // The modifier names right-aligned before the key: wide enough for the
    // longest that a row shows ("Ctrl+Shift+").
    static qreal modifiersWidth(const QFontMetricsF &metrics);
};

} // namespace pastiva
