#include "core/text/Graphemes.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>

namespace pastiva::Graphemes {

namespace {

// ICU's break iterator costs about 25 ns a character, a lot for the
// thousands of titles a search walks on every keystroke. Most text breaks
// between every two code units, and that can be decided from the two units
// alone: a boundary lies between a and b whenever a ends any character
// (Other, Control, LF: it is not CR, Prepend, a Hangul jamo, a joiner, a mark
// or a surrogate) and b starts one (Other, Control, CR, LF). Everything else
// is left to ICU.
enum UnitFlag : std::uint8_t {
    endsCharacter = 1, // nothing that starts a character can join this unit
    startsCharacter = 2, // this unit joins nothing that ends a character
};

using UnitFlags = std::array<std::uint8_t, 0x10000>;

UnitFlags buildUnitFlags()
{
    UnitFlags flags{};
    for (UChar32 unit = 0; unit < 0x10000; ++unit) {
        if (U_IS_SURROGATE(unit))
            continue;
        switch (u_getIntPropertyValue(unit, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
        case U_GCB_OTHER:
        case U_GCB_CONTROL:
        case U_GCB_LF:
            flags[unit] = endsCharacter | startsCharacter;
            break;
        case U_GCB_CR:
            flags[unit] = startsCharacter;
            break;
        default:
            break;
        }
    }
    return flags;
}

const UnitFlags &unitFlags()
{
    static const UnitFlags flags = buildUnitFlags();
    return flags;
}

struct BreakIteratorCloser {
    void operator()(UBreakIterator *iterator) const { ubrk_close(iterator); }
};
using BreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;

// Opening an iterator loads and prepares its rules (a few microseconds), so
// each thread keeps one and points it at the text at hand.
UBreakIterator *characterIterator()
{
    thread_local const BreakIterator iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        BreakIterator opened(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
        return U_SUCCESS(status) ? std::move(opened) : BreakIterator();
    }();
    return iterator.get();
}

// The UTF-16 position after the first `characters` characters of `text`.
qsizetype endOfCharacters(QStringView text, qsizetype characters)
{
    Walk walk(text);
    qsizetype position = 0;
    for (qsizetype walked = 0; walked < characters && position < text.size(); ++walked)
        position = walk.next(position);
    return position;
}

// The number of characters that end at or before `utf16Offset`, and whether
// that offset lies inside the next one.
struct Split {
    qsizetype whole = 0;
    bool inside = false;
};

Split splitAt(QStringView text, qsizetype utf16Offset)
{
    Walk walk(text);
    Split split;
    qsizetype position = 0;
    while (position < utf16Offset && position < text.size()) {
        position = walk.next(position);
        if (position <= utf16Offset)
            ++split.whole;
        else
            split.inside = true;
    }
    return split;
}

} // namespace

Walk::Walk(QStringView text)
    : m_text(text)
    , m_flags(unitFlags().data())
{
}

qsizetype Walk::nextByProperties(qsizetype from)
{
    const qsizetype following = from + 1;
    if ((m_flags[m_text[from].unicode()] & endsCharacter) && (m_flags[m_text[following].unicode()] & startsCharacter))
        return following;
    return nextFromIcu(from);
}

namespace {
// The walk whose text the thread's iterator holds: walks may interleave.
thread_local const Walk *iteratorOwner = nullptr;
} // namespace

qsizetype Walk::nextFromIcu(qsizetype from)
{
    if (!m_icuReady || iteratorOwner != this) {
        m_icuReady = true;
        iteratorOwner = this;
        m_icu = characterIterator();
        UErrorCode status = U_ZERO_ERROR;
        if (m_icu) {
            // ICU positions are 32-bit; beyond that (4 GiB of text) the
            // walk falls back to code points.
            const auto length = static_cast<int32_t>(qMin<qsizetype>(m_text.size(), INT32_MAX));
            ubrk_setText(m_icu, m_text.utf16(), length, &status);
        }
        if (U_FAILURE(status))
            m_icu = nullptr;
    }
    if (m_icu && from < INT32_MAX) {
        const int32_t end = ubrk_following(m_icu, static_cast<int32_t>(from));
        if (end != UBRK_DONE)
            return end;
    }
    return nextCodePoint(from);
}

qsizetype Walk::nextCodePoint(qsizetype from) const
{
    const bool pair = m_text[from].isHighSurrogate() && from + 1 < m_text.size() && m_text[from + 1].isLowSurrogate();
    return from + (pair ? 2 : 1);
}

qsizetype count(QStringView text)
{
    return splitAt(text, text.size()).whole;
}

QString shortened(const QString &text, qsizetype n)
{
    const qsizetype kept = qMax<qsizetype>(n, 0) + 1;
    // A character is at least one UTF-16 unit: a text of at most n + 1 units
    // either fits or has exactly the n + 1 characters it would keep.
    if (text.size() <= kept)
        return text;
    const qsizetype end = endOfCharacters(text, kept);
    return end == text.size() ? text : text.first(end);
}

namespace {

// The end of the code points of `text` from `start` that fit in `units`.
qsizetype codePointsWithin(QStringView text, qsizetype start, qsizetype units)
{
    qsizetype end = start + units;
    if (end < text.size() && text[end].isLowSurrogate() && end > start)
        --end;
    return end;
}

} // namespace

// Whether the character [start, end) is an emoji sequence: after its first
// code point comes a joiner, a variation selector, a skin tone, a second
// regional indicator, a keycap or a tag.
bool isEmojiSequence(QStringView text, qsizetype start, qsizetype end)
{
    const auto rest = text.sliced(start, end - start).toUcs4();
    return std::any_of(rest.begin() + qMin<qsizetype>(1, rest.size()), rest.end(),
        [](uint codePoint) { return u_hasBinaryProperty(UChar32(codePoint), UCHAR_EMOJI_COMPONENT); });
}

QString boundedForLayout(const QString &text, const LayoutBudget &budget)
{
    Walk walk(text);
    qsizetype spent = 0;
    // Until a character is shortened, what is kept is a prefix of the text.
    QString shortenedCopy;
    bool copying = false;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = walk.next(start);
        const bool overlong = end - start > budget.unitsPerCharacter;
        const qsizetype shown = overlong ? codePointsWithin(text, start, budget.unitsPerCharacter) : end;
        const bool sequence = end - start > 1 && !overlong && isEmojiSequence(text, start, end);
        spent += sequence ? budget.unitsPerEmojiSequence : shown - start;
        if (spent > budget.units)
            return copying ? shortenedCopy : text.first(start);
        if (overlong && !copying) {
            shortenedCopy = text.first(start);
            copying = true;
        }
        if (copying)
            shortenedCopy.append(QStringView(text).sliced(start, shown - start));
        start = end;
    }
    return copying ? shortenedCopy : text;
}

qsizetype utf16Offset(QStringView text, qsizetype characterIndex)
{
    return endOfCharacters(text, characterIndex);
}

qsizetype characterIndex(QStringView text, qsizetype utf16Offset)
{
    return splitAt(text, utf16Offset).whole;
}

qsizetype characterIndexRoundingUp(QStringView text, qsizetype utf16Offset)
{
    const Split split = splitAt(text, utf16Offset);
    return split.whole + (split.inside ? 1 : 0);
}

QList<qsizetype> boundaries(QStringView text)
{
    QList<qsizetype> result{0};
    Walk walk(text);
    for (qsizetype position = 0; position < text.size();) {
        position = walk.next(position);
        result.append(position);
    }
    return result;
}

} // namespace pastiva::Graphemes
