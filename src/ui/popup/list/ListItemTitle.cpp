#include "ui/popup/list/ListItemTitle.h"

#include "core/text/Graphemes.h"

#include <QColor>
#include <QFontMetricsF>

namespace pastiva {

namespace {

constexpr QChar ellipsis(0x2026);

// A half-open UTF-16 range.
struct Span {
    qsizetype start;
    qsizetype end;
};

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v' || c == u'\f' || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

// Whitespace that would start a new line shows as a space.
QString oneLine(QString text)
{
    for (auto &c : text) {
        if (isLineBreak(c))
            c = u' ';
    }
    return text;
}

// Never split a surrogate pair where a bounded part ends.
qsizetype headEnd(const QString &text, qsizetype end)
{
    return end > 0 && end < text.size() && text[end - 1].isHighSurrogate() ? end - 1 : end;
}

qsizetype tailStart(const QString &text, qsizetype start)
{
    return start > 0 && start < text.size() && text[start].isLowSurrogate() ? start + 1 : start;
}

QTextCharFormat markFormat(HighlightMatch style, const QFont &font)
{
    QTextCharFormat format;
    switch (style) {
    case HighlightMatch::bold: {
        QFont bold = font;
        bold.setBold(true);
        format.setFont(bold);
        break;
    }
    case HighlightMatch::italic:
        format.setFontItalic(true);
        break;
    case HighlightMatch::underline:
        format.setFontUnderline(true);
        break;
    case HighlightMatch::color:
        // Black on the find colour, whatever the row's own colours are.
        format.setBackground(QColor(255, 230, 0));
        format.setForeground(QColor(Qt::black));
        break;
    }
    return format;
}

// The marked ranges as UTF-16 spans of `text`.
QList<Span> markedSpans(const AttributedTitle &attributed)
{
    QList<Span> spans;
    if (attributed.marked.isEmpty())
        return spans;
    const auto boundaries = Graphemes::boundaries(attributed.text);
    const auto last = boundaries.size() - 1;
    for (const auto &range : attributed.marked) {
        if (range.start < 0 || range.end > last || range.start >= range.end)
            continue;
        spans.append({boundaries[range.start], boundaries[range.end]});
    }
    return spans;
}

qsizetype commonPrefix(QStringView shown, QStringView text)
{
    qsizetype n = 0;
    while (n < shown.size() && n < text.size() && shown[n] == text[n])
        ++n;
    return n;
}

qsizetype commonSuffix(QStringView shown, QStringView text)
{
    qsizetype n = 0;
    while (n < shown.size() && n < text.size() && shown[shown.size() - 1 - n] == text[text.size() - 1 - n])
        ++n;
    return n;
}

} // namespace

ListItemTitle ListItemTitle::of(
    const QString &plain, const std::optional<AttributedTitle> &attributed, const QFont &font, qreal width)
{
    return of(plain, attributed, font, QFontMetricsF(font), width);
}

ListItemTitle ListItemTitle::of(const QString &plain, const std::optional<AttributedTitle> &attributed,
    const QFont &font, const QFontMetricsF &metrics, qreal width)
{
    const QString &source = attributed ? attributed->text : plain;

    // The bounded text: all of a short title; the two ends of a long one,
    // which is cut in the middle anyway.
    QString bounded;
    qsizetype head = source.size(); // units of `source` kept at the start
    qsizetype tailFrom = source.size(); // where the kept end of `source` starts
    if (source.size() > 2 * keptFromEachEnd) {
        head = headEnd(source, keptFromEachEnd);
        tailFrom = tailStart(source, source.size() - keptFromEachEnd);
        bounded = source.left(head) + source.mid(tailFrom);
    } else {
        bounded = source;
    }
    bounded = oneLine(std::move(bounded));
    const bool wasCut = tailFrom > head;

    // Cut in the middle by Qt, in one pass over the bounded text; what it kept
    // of each end is read back by comparing (its ellipsis may be three dots in
    // fonts that lack the character).
    qsizetype left = bounded.size();
    qsizetype right = 0;
    const auto shown = metrics.elidedText(bounded, Qt::ElideMiddle, width);
    if (shown != bounded) {
        left = headEnd(bounded, commonPrefix(shown, bounded));
        right = std::min(commonSuffix(shown, bounded), std::max<qsizetype>(0, shown.size() - 1 - left));
        right = std::min(right, bounded.size() - left);
        if (right > 0 && bounded[bounded.size() - right].isLowSurrogate())
            --right;
    } else if (wasCut) {
        // Only a title cut for its length, of characters that take no room.
        left = head;
        right = bounded.size() - head;
    }
    const bool elided = left < bounded.size();

    ListItemTitle title;
    title.text = elided ? bounded.left(left) + ellipsis + bounded.right(right) : bounded;
    if (!attributed)
        return title;

    // Positions of `source` → positions of `bounded` → positions of the shown text.
    const qsizetype rightFrom = bounded.size() - right;
    const auto format = markFormat(attributed->style, font);
    auto show = [&](qsizetype start, qsizetype end) {
        if (start < end)
            title.formats.append({int(start), int(end - start), format});
    };
    for (const auto &span : markedSpans(*attributed)) {
        // The part at the start of `source`, then the part in its kept end.
        Span inBounded[2] = {{span.start, std::min(span.end, head)}, {std::max(span.start, tailFrom), span.end}};
        inBounded[1] = {inBounded[1].start - tailFrom + head, inBounded[1].end - tailFrom + head};
        for (const auto &part : inBounded) {
            if (part.start >= part.end)
                continue;
            if (!elided) {
                show(part.start, part.end);
                continue;
            }
            show(part.start, std::min(part.end, left));
            show(std::max(part.start, rightFrom) - rightFrom + left + 1, part.end - rightFrom + left + 1);
        }
    }
    return title;
}

} // namespace pastiva
