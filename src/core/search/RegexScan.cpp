#include "core/search/RegexScan.h"

#include "core/text/Graphemes.h"

namespace pastiva {

RegexScan::RegexScan(const IcuRegex &regex, Budget budget)
    : m_regex(regex)
    , m_titleTimeLimit(budget.titleTimeLimit)
    , m_deadline(budget.total)
{
}

std::optional<CharacterRange> RegexScan::firstMatch(const QString &title)
{
    if (m_deadline.hasExpired()) {
        ++m_skipped;
        return std::nullopt;
    }
    const auto match = m_regex.find(title, m_titleTimeLimit, m_deadline);
    if (match.result == IcuRegex::Result::timedOut)
        ++m_timedOut;
    if (match.result != IcuRegex::Result::found)
        return std::nullopt;
    // A match may begin or end inside a character (a pattern can name a
    // combining accent alone): the range takes in the whole character.
    // One walk to the start and on to the end: a match deep in a long title
    // is not walked to twice.
    Graphemes::Walk walk(title);
    qsizetype boundary = 0;
    qsizetype characters = 0;
    while (boundary < title.size()) {
        const qsizetype next = walk.next(boundary);
        if (next > match.start)
            break;
        boundary = next;
        ++characters;
    }
    const qsizetype start = characters;
    while (boundary < match.start + match.length) {
        boundary = walk.next(boundary);
        ++characters;
    }
    Q_ASSERT(start == Graphemes::characterIndex(title, match.start)
        && characters == Graphemes::characterIndexRoundingUp(title, match.start + match.length));
    return CharacterRange{start, characters};
}

} // namespace pastiva
