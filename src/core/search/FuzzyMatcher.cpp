#include "core/search/FuzzyMatcher.h"

#include "core/search/CaseFolding.h"
#include "core/search/LiteralOccurrences.h"
#include "core/text/Graphemes.h"

#include <algorithm>
#include <cmath>

namespace pastiva {

namespace {

using Bits = std::uint32_t;

} // namespace

FuzzyMatcher::FuzzyMatcher(Options options)
    : m_options(options)
{
    Q_ASSERT(m_options.distance > 0);
    Q_ASSERT(m_options.maxPatternLength > 0 && m_options.maxPatternLength <= 32);
    Q_ASSERT(m_options.distance >= m_options.maxPatternLength);
}

FuzzyMatcher::Pattern::Bits FuzzyMatcher::Pattern::otherUnitBits(char16_t folded) const
{
    for (const auto &[unit, bits] : m_otherUnits) {
        if (unit == folded)
            return bits;
    }
    return 0;
}

FuzzyMatcher::Pattern::Bits FuzzyMatcher::Pattern::characterBits(QStringView character)
{
    // Simple folding keeps a character's planes, so a character of several
    // units can only equal a query character of several.
    if (m_clusters.empty())
        return 0;
    CaseFolding::fold(character, m_folded);
    for (const auto &[cluster, bits] : m_clusters) {
        if (cluster == m_folded)
            return bits;
    }
    return 0;
}

FuzzyMatcher::Pattern FuzzyMatcher::prepare(const QString &query) const
{
    Pattern pattern;
    const auto boundaries = Graphemes::boundaries(query);
    pattern.m_length = boundaries.size() - 1;
    if (pattern.m_length > m_options.maxPatternLength) {
        pattern.m_literal.emplace(query);
        return pattern;
    }
    pattern.m_thresholdCost = thresholdCost(pattern.m_length);
    QString folded;
    for (qsizetype i = 0; i < pattern.m_length; ++i) {
        const Bits bit = Bits(1) << (pattern.m_length - 1 - i);
        CaseFolding::fold(QStringView(query).sliced(boundaries[i], boundaries[i + 1] - boundaries[i]), folded);
        if (folded.size() == 1 && folded[0].unicode() < pattern.m_latin1.size()) {
            pattern.m_latin1[folded[0].unicode()] |= bit;
            continue;
        }
        auto addTo = [&](auto &entries, const auto &key) {
            const auto found
                = std::find_if(entries.begin(), entries.end(), [&](const auto &e) { return e.first == key; });
            if (found != entries.end())
                found->second |= bit;
            else
                entries.emplace_back(key, bit);
        };
        if (folded.size() == 1)
            addTo(pattern.m_otherUnits, folded[0].unicode());
        else
            addTo(pattern.m_clusters, folded);
    }
    return pattern;
}

qsizetype FuzzyMatcher::thresholdCost(qsizetype patternLength) const
{
    // Scores are compared as whole numbers of 1 / (length * distance), so a
    // candidate right at the threshold is not lost to rounding.
    return static_cast<qsizetype>(
        std::floor(m_options.threshold * double(patternLength) * double(m_options.distance) + 1e-9));
}

std::optional<FuzzyMatcher::Candidate> FuzzyMatcher::find(
    Pattern &pattern, QStringView text, qsizetype characterLimit, qsizetype &read) const
{
    // No candidate can start farther from the location than a perfect one
    // may, nor cover more characters than the query plus its errors.
    const qsizetype length = pattern.m_length;
    const qsizetype cost = pattern.m_thresholdCost;
    const qsizetype reach = cost / length;
    const qsizetype maxErrors = std::min(length, cost / m_options.distance);
    const qsizetype needed = m_options.location + reach + length + maxErrors;
    read = readText(pattern, text, std::min(needed, characterLimit));
    return bestCandidate(pattern, read);
}

double FuzzyMatcher::scoreOf(const Pattern &pattern, const Candidate &candidate) const
{
    return double(candidate.cost) / (double(pattern.m_length) * double(m_options.distance));
}

std::optional<FuzzyMatcher::Match> FuzzyMatcher::search(
    Pattern &pattern, QStringView text, qsizetype characterLimit) const
{
    if (pattern.m_length == 0)
        return std::nullopt;
    if (pattern.m_literal)
        return searchLiteral(pattern, text, characterLimit);
    qsizetype read = 0;
    const auto candidate = find(pattern, text, characterLimit, read);
    if (!candidate)
        return std::nullopt;
    return Match{scoreOf(pattern, *candidate), alignment(pattern, *candidate, read)};
}

std::optional<double> FuzzyMatcher::score(Pattern &pattern, QStringView text, qsizetype characterLimit) const
{
    if (pattern.m_length == 0)
        return std::nullopt;
    if (pattern.m_literal) {
        const auto match = searchLiteral(pattern, text, characterLimit);
        return match ? std::optional(match->score) : std::nullopt;
    }
    qsizetype read = 0;
    const auto candidate = find(pattern, text, characterLimit, read);
    return candidate ? std::optional(scoreOf(pattern, *candidate)) : std::nullopt;
}

qsizetype FuzzyMatcher::readText(Pattern &pattern, QStringView text, qsizetype characters) const
{
    // A character is at least one unit.
    pattern.m_textBits.resize(std::min(characters, text.size()));
    // Plain pointers: the loop runs for every title on every keystroke.
    Bits *bits = pattern.m_textBits.data();
    const char16_t *units = text.utf16();
    Graphemes::Walk walk(text);
    qsizetype count = 0;
    for (qsizetype position = 0; position < text.size() && count < characters; ++count) {
        const qsizetype end = walk.next(position);
        if (end == position + 1) [[likely]]
            bits[count] = pattern.unitBits(CaseFolding::unit(units[position]));
        else
            bits[count] = pattern.characterBits(text.sliced(position, end - position));
        position = end;
    }
    pattern.m_textBits.resize(count);
    return count;
}

// Reads the text backwards once, keeping one column of the edit-distance
// table between the query and the text in two words (Myers' bit-vector
// method): bit i of `plus` (`minus`) says that the cost of the query's last
// i + 1 characters is one more (less) than that of its last i. After reading
// the character at j, `errors` is the fewest edits that turn the query into
// some text starting at j; reading backwards gives a candidate's start
// directly, and the start is what scores. Of equal costs the one with fewer
// errors wins, then the later start.
std::optional<FuzzyMatcher::Candidate> FuzzyMatcher::bestCandidate(const Pattern &pattern, qsizetype textLength) const
{
    const qsizetype length = pattern.m_length;
    const qsizetype distance = m_options.distance;
    const qsizetype location = m_options.location;
    const Bits last = Bits(1) << (length - 1);
    const Bits *textBits = pattern.m_textBits.data();
    Bits plus = ~Bits(0);
    Bits minus = 0;
    qsizetype errors = length;
    std::optional<Candidate> best;
    for (qsizetype j = textLength - 1; j >= 0; --j) {
        const Bits equal = textBits[j];
        const Bits vertical = equal | minus;
        const Bits horizontal = (((equal & plus) + plus) ^ plus) | equal;
        Bits horizontalPlus = minus | ~(horizontal | plus);
        Bits horizontalMinus = plus & horizontal;
        if (horizontalPlus & last)
            ++errors;
        else if (horizontalMinus & last)
            --errors;
        // No carry in at bit 0: a candidate may end anywhere.
        horizontalPlus <<= 1;
        horizontalMinus <<= 1;
        plus = horizontalMinus | ~(vertical | horizontalPlus);
        minus = horizontalPlus & vertical;

        const qsizetype cost = errors * distance + std::abs(j - location) * length;
        if (cost <= pattern.m_thresholdCost
            && (!best || cost < best->cost || (cost == best->cost && errors < best->errors)))
            best = Candidate{j, errors, cost};
    }
    return best;
}

// Which of the text's characters the query's characters fall on, in the
// best candidate: an edit-distance table between the query and the text from
// the candidate's start. Of the alignments with the fewest edits the one with
// the most equal characters wins ("clpbrd" marks all six letters of
// "clipboard", not the four of "clipb" with "rd" deleted), so each cell holds
// edits * weight - equal characters.
//
// Only cells within `errors` of the diagonal are filled: a path through any
// other cell has more edits than the candidate, so it can neither be the best
// nor change a cell on the best one. The cells just outside that band read as
// out of reach, for the cells beside them and for the trace.
QList<FuzzyMatcher::ClosedRange> FuzzyMatcher::alignment(
    Pattern &pattern, const Candidate &candidate, qsizetype textLength) const
{
    constexpr int edit = 64; // more than the equal characters of any alignment
    constexpr std::int16_t outOfReach = 30000; // more than any alignment costs, plus an edit
    const qsizetype band = candidate.errors;
    const qsizetype rows = pattern.m_length + 1;
    const qsizetype columns = std::min(textLength - candidate.start, pattern.m_length + candidate.errors) + 1;
    const Bits *text = pattern.m_textBits.data() + candidate.start;
    auto equal = [&](qsizetype row, qsizetype column) { return (text[column - 1] >> (pattern.m_length - row)) & 1; };
    auto &table = pattern.m_alignment;
    table.resize(rows * columns);
    auto at = [&](qsizetype row, qsizetype column) -> std::int16_t & { return table[row * columns + column]; };
    for (qsizetype row = 0; row < rows; ++row) {
        const qsizetype first = std::max<qsizetype>(0, row - band);
        const qsizetype last = std::min(columns - 1, row + band);
        std::int16_t *here = table.data() + row * columns;
        if (first > 0)
            here[first - 1] = outOfReach;
        if (last + 1 < columns)
            here[last + 1] = outOfReach;
        if (row == 0) {
            for (qsizetype column = 0; column <= last; ++column)
                here[column] = std::int16_t(column * edit);
            continue;
        }
        // Plain pointers and a running left neighbour: this runs for every
        // match on every keystroke.
        const std::int16_t *above = here - columns;
        const int shift = int(pattern.m_length - row);
        qsizetype column = first;
        int left = outOfReach;
        if (column == 0) {
            left = int(row) * edit;
            here[column++] = std::int16_t(left);
        }
        for (; column <= last; ++column) {
            const int same = int(text[column - 1] >> shift) & 1;
            const int diagonal = above[column - 1] + (same ? -1 : edit);
            left = std::min(diagonal, std::min<int>(above[column], left) + edit);
            here[column] = std::int16_t(left);
        }
    }
    // The best end lies within the band of the last row (which the
    // candidate's text reaches: it holds at least length - errors characters).
    qsizetype column = std::clamp<qsizetype>(rows - 1 - band, 0, columns - 1);
    for (qsizetype c = column + 1; c <= std::min(columns - 1, rows - 1 + band); ++c) {
        if (at(rows - 1, c) < at(rows - 1, column))
            column = c;
    }

    QList<ClosedRange> ranges;
    auto mark = [&](qsizetype character) {
        // Traced backwards: a character extends the range after it.
        if (!ranges.isEmpty() && ranges.last().first == character + 1)
            ranges.last().first = character;
        else
            ranges.append({character, character});
    };
    for (qsizetype row = rows - 1; row > 0 || column > 0;) {
        const int here = at(row, column);
        if (row > 0 && column > 0 && equal(row, column) && at(row - 1, column - 1) - 1 == here) {
            mark(candidate.start + column - 1);
            --row;
            --column;
        } else if (row > 0 && column > 0 && at(row - 1, column - 1) + edit == here) {
            --row;
            --column;
        } else if (column > 0 && at(row, column - 1) + edit == here) {
            --column;
        } else {
            --row;
        }
    }
    std::reverse(ranges.begin(), ranges.end());
    return ranges;
}

std::optional<FuzzyMatcher::Match> FuzzyMatcher::searchLiteral(
    const Pattern &pattern, QStringView text, qsizetype characterLimit) const
{
    const qsizetype reach = static_cast<qsizetype>(std::floor(m_options.threshold * double(m_options.distance) + 1e-9));
    const qsizetype characters = std::min(characterLimit, m_options.location + reach + pattern.m_length);
    LiteralOccurrences occurrences(text.first(Graphemes::utf16Offset(text, characters)), *pattern.m_literal);
    std::optional<CharacterRange> best;
    while (const auto occurrence = occurrences.next()) {
        const qsizetype offset = std::abs(occurrence->start - m_options.location);
        if (offset <= reach && (!best || offset < std::abs(best->start - m_options.location)))
            best = occurrence;
        if (occurrence->start >= m_options.location)
            break; // later ones lie farther away
    }
    if (!best)
        return std::nullopt;
    const double score = double(std::abs(best->start - m_options.location)) / double(m_options.distance);
    return Match{score, {{best->start, best->end - 1}}};
}

} // namespace pastiva
