#include "core/search/RequiredText.h"

#include <optional>

namespace pastiva::RequiredText {

namespace {

constexpr qsizetype unreadable = -1;

bool isAsciiPunctuation(QChar c)
{
    return c.unicode() < 0x80 && c.unicode() > u' ' && !c.isLetterOrNumber() && c != u'\x7f';
}

// Escapes of a letter that stand for a class, a boundary or a control
// character: one atom of two units, never a character of the text itself.
bool isAtomEscape(QChar c)
{
    return QStringView(u"dDsSwWhHvVRXbBAzZGnrtfae").contains(c);
}

// Where the set opened at `at` ends (after its "]"), or unreadable. Sets nest.
qsizetype skipSet(QStringView pattern, qsizetype at)
{
    qsizetype depth = 0;
    for (qsizetype i = at; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\') {
            ++i;
        } else if (c == u'[') {
            ++depth;
            // A "]" first in a set: whether it closes the set is not this reading's to decide.
            if (i + 1 < pattern.size() && pattern[i + 1] == u'^')
                ++i;
            if (i + 1 < pattern.size() && pattern[i + 1] == u']')
                return unreadable;
        } else if (c == u']' && --depth == 0) {
            return i + 1;
        }
    }
    return unreadable;
}

// Where the group opened at `at` ends (after its ")"), or unreadable.
qsizetype skipGroup(QStringView pattern, qsizetype at)
{
    qsizetype depth = 0;
    for (qsizetype i = at; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\') {
            ++i;
        } else if (c == u'[') {
            i = skipSet(pattern, i);
            if (i == unreadable)
                return unreadable;
            --i;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i + 1;
        }
    }
    return unreadable;
}

// Whether every "(?" opens a group of the kinds that change nothing in how
// the rest is read: flags ("(?i)", "(?x:") and comments do.
bool hasOnlyPlainGroups(QStringView pattern)
{
    for (qsizetype i = 0; i + 2 < pattern.size(); ++i) {
        if (pattern[i] == u'\\') {
            ++i;
            continue;
        }
        if (pattern[i] != u'(' || pattern[i + 1] != u'?')
            continue;
        const QChar kind = pattern[i + 2];
        if (kind != u':' && kind != u'=' && kind != u'!' && kind != u'>' && kind != u'<')
            return false;
    }
    return true;
}

struct Quantifier {
    qsizetype end = 0; // after it
    qsizetype least = 1; // repetitions; 1 when there is no quantifier
};

// The quantifier at `at`, if any; none when it cannot be read.
std::optional<Quantifier> quantifierAt(QStringView pattern, qsizetype at)
{
    if (at >= pattern.size())
        return Quantifier{at, 1};
    Quantifier quantifier{at + 1, 1};
    switch (pattern[at].unicode()) {
    case u'?':
    case u'*':
        quantifier.least = 0;
        break;
    case u'+':
        break;
    case u'{': {
        qsizetype i = at + 1;
        qsizetype least = 0;
        const qsizetype digits = i;
        while (i < pattern.size() && pattern[i] >= u'0' && pattern[i] <= u'9' && i - digits < 6)
            least = least * 10 + (pattern[i++].unicode() - u'0');
        if (i == digits)
            return std::nullopt;
        if (i < pattern.size() && pattern[i] == u',') {
            ++i;
            while (i < pattern.size() && pattern[i] >= u'0' && pattern[i] <= u'9')
                ++i;
        }
        if (i >= pattern.size() || pattern[i] != u'}')
            return std::nullopt;
        quantifier = {i + 1, least};
        break;
    }
    default:
        return Quantifier{at, 1};
    }
    // Lazy and possessive forms repeat as often at the least.
    if (quantifier.end < pattern.size() && (pattern[quantifier.end] == u'?' || pattern[quantifier.end] == u'+'))
        ++quantifier.end;
    return quantifier;
}

} // namespace

QString of(QStringView pattern)
{
    // Quoted text and comments would need a reading of their own.
    if (pattern.contains(u"\\Q") || !hasOnlyPlainGroups(pattern))
        return {};
    QString longest;
    QString run;
    auto endRun = [&] {
        if (run.size() > longest.size())
            longest = run;
        run.clear();
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        std::optional<QChar> literal;
        qsizetype next = i + 1;
        switch (c.unicode()) {
        case u'|':
            return {}; // an alternative at the outer level: nothing is required
        case u'(':
            next = skipGroup(pattern, i);
            break;
        case u'[':
            next = skipSet(pattern, i);
            break;
        case u'\\':
            if (i + 1 >= pattern.size())
                return {};
            if (isAsciiPunctuation(pattern[i + 1]))
                literal = pattern[i + 1];
            else if (!isAtomEscape(pattern[i + 1]))
                return {};
            next = i + 2;
            break;
        case u'.':
        case u'^':
        case u'$':
            break;
        case u')':
        case u']':
        case u'{':
        case u'}':
        case u'?':
        case u'*':
        case u'+':
            return {};
        default:
            if (c.isHighSurrogate() && i + 1 < pattern.size() && pattern[i + 1].isLowSurrogate())
                next = i + 2; // one code point, taken as an atom
            else if (!c.isSurrogate())
                literal = c;
            break;
        }
        if (next == unreadable)
            return {};
        const auto quantifier = quantifierAt(pattern, next);
        if (!quantifier)
            return {};
        if (literal && quantifier->least > 0)
            run += *literal;
        // A repeated character may stand more than once: the run stops after it.
        if (!literal || quantifier->end != next)
            endRun();
        i = quantifier->end;
    }
    endRun();
    return longest;
}

} // namespace pastiva::RequiredText
