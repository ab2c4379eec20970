#pragma once

#include "core/presentation/CharacterRange.h"
#include "core/presentation/DeferredRanges.h"
#include "core/presentation/HistoryItemDecorator.h"
#include "core/search/FuzzyMatcher.h"
#include "core/search/RegexScan.h"
#include "core/settings/SearchMode.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace pastiva {

class Defaults;

using DecoratorPtr = std::shared_ptr<HistoryItemDecorator>;
using Decorators = QList<DecoratorPtr>;

// Turns a query and the list of decorators into the matching ones, each with
// the character ranges of its title that matched, in the mode the user chose.
class Search final {
public:
    using Mode = SearchMode;

    struct SearchResult {
        std::optional<double> score; // fuzzy matches only; 0 is best
        DecoratorPtr object;
        CharacterRanges ranges;
        // Set instead of `ranges` when the search was asked to leave them.
        std::shared_ptr<const DeferredRanges> deferredRanges = nullptr;

        friend bool operator==(const SearchResult &a, const SearchResult &b)
        {
            return a.score == b.score && a.object->id() == b.object->id() && a.ranges == b.ranges;
        }
    };

    // `regexBudget` bounds what a pattern may cost over the titles of one
    // search; the default keeps a search within a few frames.
    explicit Search(const Defaults &defaults, RegexScan::Budget regexBudget = RegexScan::searchBudget);

    // Whether each result carries its ranges, or may leave them to be found
    // when asked (fuzzy matches do: their ranges take most of their time).
    enum class Ranges { withResults, whenAsked };

    QList<SearchResult> search(
        const QString &string, const Decorators &within, Ranges ranges = Ranges::withResults) const;

private:
    enum class Options { caseInsensitive, regularExpression };

    class FuzzyPass;
    // What a literal search gives beside its results: the titles in which it
    // passed over an occurrence that begins or ends inside a character, and
    // each title to `untilFound` until one is found.
    struct LiteralSearchAlongside {
        Decorators *passedOver = nullptr;
        std::function<void(const DecoratorPtr &)> untilFound;
    };

    QList<SearchResult> simpleSearch(const QString &string, const Decorators &within, Options options) const;
    QList<SearchResult> simpleSearch(const QString &string, const Decorators &within, Options options,
        const LiteralSearchAlongside &alongside) const;
    QList<SearchResult> fuzzySearch(const QString &string, const Decorators &within, Ranges ranges) const;
    QList<SearchResult> mixedSearch(const QString &string, const Decorators &within, Ranges ranges) const;

    const Defaults &m_defaults;
    const RegexScan::Budget m_regexBudget;
    // Titles are cut to one character more than this before fuzzy matching,
    // which grows with the text.
    static constexpr qsizetype fuzzySearchLimit = 5000;
    const FuzzyMatcher m_matcher{
        FuzzyMatcher::Options{.location = 0, .distance = 100, .threshold = 0.7, .maxPatternLength = 32}};
};

} // namespace pastiva
