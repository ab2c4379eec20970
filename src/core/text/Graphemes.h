#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// User-perceived characters (extended grapheme clusters): "é" written as e plus
// a combining accent, a flag, a family emoji joined by ZWJ and CR LF are one
// character each. Every count, cut and range of the model is in these
// characters; Qt's UTF-16 positions appear only where text is drawn.
namespace pastiva::Graphemes {

// The number of characters in `text`.
qsizetype count(QStringView text);

// The shortening rule shared by titles, previews, highlighting and the status
// item: a text longer than n characters keeps its first n + 1 characters (not
// n, and no ellipsis); a shorter one is returned as it is, without a copy. A
// negative n counts as 0. Only the kept prefix is examined, so the cost does
// not grow with the length of the text.
QString shortened(const QString &text, qsizetype n);

// The UTF-16 position where the character at `characterIndex` starts;
// text.size() for an index at or past the end, 0 for a negative one.
qsizetype utf16Offset(QStringView text, qsizetype characterIndex);

// The index of the character that holds the UTF-16 position `utf16Offset`
// (a position inside a character belongs to it); count(text) for a position at
// or past the end, 0 for a negative one.
qsizetype characterIndex(QStringView text, qsizetype utf16Offset);

// As characterIndex, for the end of a half-open range: a position inside a
// character counts as that character's end, so the range covers it whole.
qsizetype characterIndexRoundingUp(QStringView text, qsizetype utf16Offset);

// The UTF-16 position of every character's start, followed by text.size():
// count(text) + 1 positions, so character i spans [b[i], b[i + 1]). For callers
// that convert many positions of one text, or match over its characters.
QList<qsizetype> boundaries(QStringView text);

} // namespace pastiva::Graphemes
