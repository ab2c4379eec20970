#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>

struct UBreakIterator;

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

// What laying out a text may cost, for views that lay out a whole text at
// once. A character costs its UTF-16 units, of which only the first
// `unitsPerCharacter` are drawn (a letter under thousands of combining marks
// looks the same under a few dozen); an emoji sequence (emoji joined into one,
// a flag, a skin tone, a keycap) costs `unitsPerEmojiSequence`, since shaping
// one takes a colour emoji font hundreds of times as long as a letter.
struct LayoutBudget {
    qsizetype units;
    qsizetype unitsPerCharacter;
    qsizetype unitsPerEmojiSequence;
};

// The first characters of `text` within `budget`, each whole or shortened as
// above. Returned as it is, without a copy, when nothing needs cutting.
QString boundedForLayout(const QString &text, const LayoutBudget &budget);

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

// Steps through a text one character at a time, without allocating: for
// callers that look at the first characters of many texts, as search does on
// every keystroke. The text must outlive the walk.
class Walk final {
public:
    explicit Walk(QStringView text);

    // The UTF-16 position where the character that starts at the boundary
    // `from` (before the end of the text) ends.
    qsizetype next(qsizetype from)
    {
        const qsizetype following = from + 1;
        if (following == m_text.size())
            return following;
        // Below U+0300 (no marks, joiners, jamo or surrogates yet) every two
        // units are two characters, except CR LF. Most text is decided here.
        const char16_t unit = m_text[from].unicode();
        if (unit < 0x300 && m_text[following].unicode() < 0x300 && unit != u'\r')
            return following;
        return nextByProperties(from);
    }

private:
    qsizetype nextByProperties(qsizetype from);
    qsizetype nextFromIcu(qsizetype from);
    qsizetype nextCodePoint(qsizetype from) const;

    QStringView m_text;
    const std::uint8_t *m_flags;
    UBreakIterator *m_icu = nullptr;
    bool m_icuReady = false;
};

} // namespace pastiva::Graphemes
