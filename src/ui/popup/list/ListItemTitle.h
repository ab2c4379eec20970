#pragma once

#include "core/presentation/AttributedTitle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <optional>

namespace pastiva {

// The title cell's text: one line, cut in the middle with an ellipsis when it
// does not fit, its matched parts marked. Titles can be megabytes long, so
// only a bounded part of each end is ever measured or laid out.
struct ListItemTitle {
    // UTF-16 units kept from each end of a long title: far more than a row can
    // show, few enough that measuring stays cheap.
    static constexpr qsizetype keptFromEachEnd = 400;

    QString text;
    QList<QTextLayout::FormatRange> formats;

    // The text to draw in `width` with `font`; `plain` is the title without marks.
    static ListItemTitle of(
        const QString &plain, const std::optional<AttributedTitle> &attributed, const QFont &font, qreal width);
    // The same with the font's metrics at hand (rows keep them).
    static ListItemTitle of(const QString &plain, const std::optional<AttributedTitle> &attributed, const QFont &font,
        const QFontMetricsF &metrics, qreal width);
};

} // namespace pastiva
