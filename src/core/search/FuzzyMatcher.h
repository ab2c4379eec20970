#pragma once

#include "core/search/LiteralPattern.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace pastiva {

// Approximate matching of a short query near an expected place in a text:
// the edit distance of every candidate start is found in one backward pass,
// with the table's column held as bits of two machine words, one bit per
// query character.
//
// A candidate's score is its number of edits (substitutions, insertions,
// deletions) over the query's length, plus its start's distance from the
// expected location over `distance`; 0 is an exact occurrence at the location
// and a candidate scoring above `threshold` is no match. So only the first
// few dozen characters of a text can hold a match, and only those are looked
// at, however long the text is.
//
// Characters are user-perceived ones, compared after simple case folding
// (the same folding as the literal search, so both agree on what "the same
// letter" is); the query is one pattern, not split into words. A query longer
// than `maxPatternLength` characters cannot be held in the word: it is matched
// literally (case-insensitively, no errors allowed), scored by its distance
// alone, so every character typed still narrows the results.
class FuzzyMatcher final {
public:
    struct Options {
        qsizetype location = 0;
        qsizetype distance = 100; // at least maxPatternLength
        double threshold = 0.7; // in [0, 1]
        qsizetype maxPatternLength = 32; // at most 32, the bits of the word
    };

    // The characters first to last (both included) of the text matched.
    struct ClosedRange {
        qsizetype first = 0;
        qsizetype last = 0;
        friend bool operator==(const ClosedRange &, const ClosedRange &) = default;
    };

    struct Match {
        double score = 0; // in [0, threshold]; 0 is best
        QList<ClosedRange> ranges; // the text's characters that equal query characters, in text order
    };

    // A query prepared once for matching many texts. It also holds the working
    // memory of the matches, reused from one text to the next; so a pattern
    // serves one search at a time.
    class Pattern final {
    public:
        qsizetype length() const { return m_length; } // in characters

    private:
        friend class FuzzyMatcher;

        using Bits = std::uint32_t;

        Bits unitBits(char16_t folded) const
        {
            if (folded < m_latin1.size())
                return m_latin1[folded];
            return otherUnitBits(folded);
        }
        Bits otherUnitBits(char16_t folded) const;
        Bits characterBits(QStringView character); // of several units

        qsizetype m_length = 0;
        qsizetype m_thresholdCost = 0; // the highest cost that is a match
        std::optional<LiteralPattern> m_literal; // longer than the word: matched literally
        // The query's characters as bits of the word: the last character is
        // bit 0, the first bit length - 1, as the text is read backwards.
        std::array<Bits, 256> m_latin1{}; // characters of one unit below U+0100
        std::vector<std::pair<char16_t, Bits>> m_otherUnits; // other characters of one unit
        std::vector<std::pair<QString, Bits>> m_clusters; // characters of several units

        // Working memory, reused by every text.
        std::vector<Bits> m_textBits; // per text character: the query characters it equals
        std::vector<std::int16_t> m_alignment; // the table of the best candidate's alignment
        QString m_folded; // one text character of several units, folded
    };

    explicit FuzzyMatcher(Options options);

    Pattern prepare(const QString &query) const;

    // The best candidate among the first `characterLimit` characters of
    // `text`, or none when no candidate scores within the threshold.
    std::optional<Match> search(Pattern &pattern, QStringView text, qsizetype characterLimit) const;
    // Its score alone: the matched characters take most of a match's time,
    // and a caller that shows few of many matches finds them later.
    std::optional<double> score(Pattern &pattern, QStringView text, qsizetype characterLimit) const;

private:
    struct Candidate {
        qsizetype start = 0;
        qsizetype errors = 0;
        qsizetype cost = 0; // the score in units of 1 / (length * distance)
    };

    // The best candidate, with the number of characters read into the pattern.
    std::optional<Candidate> find(Pattern &pattern, QStringView text, qsizetype characterLimit, qsizetype &read) const;
    double scoreOf(const Pattern &pattern, const Candidate &candidate) const;
    qsizetype readText(Pattern &pattern, QStringView text, qsizetype characters) const;
    std::optional<Candidate> bestCandidate(const Pattern &pattern, qsizetype textLength) const;
    QList<ClosedRange> alignment(Pattern &pattern, const Candidate &candidate, qsizetype textLength) const;
    std::optional<Match> searchLiteral(const Pattern &pattern, QStringView text, qsizetype characterLimit) const;
    qsizetype thresholdCost(qsizetype patternLength) const;

    Options m_options;
};

} // namespace pastiva
