/*
 * Each call resumes one unit after the last hit, maps the hit's UTF-16 ends to character counts by
 * walking boundaries forward, and drops hits with an end inside a character.
 */
#include "core/search/LiteralOccurrences.h"

namespace pastiva {

LiteralOccurrences::LiteralOccurrences(QStringView text, const LiteralPattern &pattern)
    : m_text(text)
    , m_pattern(pattern)
    , m_walk(text)
{
}

void LiteralOccurrences::walkTo(qsizetype offset)
{
    while (m_boundary < offset) {
        m_boundary = m_walk.next(m_boundary);
        ++m_characters;
    }
}

std::optional<CharacterRange> LiteralOccurrences::next()
{
    if (m_pattern.isEmpty())
        return std::nullopt;
    const qsizetype length = m_pattern.size();
    while (m_searchFrom <= m_text.size() - length) {
        const qsizetype at = m_pattern.indexIn(m_text, m_searchFrom);
        if (at < 0)
            break;
        // One unit on, not past the hit: "aa" in "aaa" is found at 0 and at 1.
        m_searchFrom = at + 1;
        walkTo(at);
        // A walk that overshot `at` means the hit starts inside a character.
        if (m_boundary != at) {
            m_passedOver = true;
            continue;
        }
        // The walk stays at the start: the next occurrence may overlap this one.
        const qsizetype boundary = m_boundary;
        const qsizetype start = m_characters;
        walkTo(at + length);
        const bool endsOnBoundary = m_boundary == at + length;
        const CharacterRange found{start, m_characters};
        m_boundary = boundary;
        m_characters = start;
        if (endsOnBoundary)
            return found;
        m_passedOver = true;
    }
    // Beyond the last possible start, so further calls end without another scan.
    m_searchFrom = m_text.size() + 1;
    return std::nullopt;
}

} // namespace pastiva
