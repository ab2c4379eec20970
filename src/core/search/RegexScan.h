#pragma once

#include "core/presentation/CharacterRange.h"
#include "core/text/IcuRegex.h"

#include <QDeadlineTimer>
#include <QString>

#include <chrono>
#include <optional>

namespace pastiva {

// Runs a regular expression typed into the search field over the titles of
// one search, within a time budget. A catastrophic pattern such as (a+)+$
// makes every long title cost the engine's whole time limit, and a limit per
// title alone lets ten thousand titles stall the main thread for seconds; so
// each title gets a small limit and the whole scan a deadline, after which the
// titles left count as no match.
class RegexScan final {
public:
    struct Budget {
        int titleTimeLimit; // in the engine's units of ten thousand steps, each a tenth of a millisecond or so
        std::chrono::milliseconds total;
    };
    // A sane pattern needs a small part of one unit for a title of a thousand
    // characters; twenty leave room for heavy but legitimate backtracking.
    // The whole search stays within a few frames.
    static constexpr Budget searchBudget{20, std::chrono::milliseconds(100)};

    // The deadline starts now.
    RegexScan(const IcuRegex &regex, Budget budget);

    // The first match in `title`, as a range of characters that covers every
    // character it touches; none when there is none, when the title took too
    // long, or once the deadline has passed.
    std::optional<CharacterRange> firstMatch(const QString &title);

    qsizetype timedOut() const { return m_timedOut; } // titles given up on, the deadline's included
    qsizetype skipped() const { return m_skipped; } // titles not tried: the deadline had passed

private:
    const IcuRegex &m_regex;
    int m_titleTimeLimit;
    QDeadlineTimer m_deadline;
    qsizetype m_timedOut = 0;
    qsizetype m_skipped = 0;
};

} // namespace pastiva
