#include "core/search/Search.h"

#include "core/search/LiteralOccurrences.h"
#include "core/search/RequiredText.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/text/Graphemes.h"

#include <algorithm>

namespace pastiva {

namespace {

// Whether every character of a pattern stands for itself in a regular
// expression (letters, digits, spaces and punctuation that is no operator),
// so that its matches are exactly the occurrences of the text, case and all.
bool isLiteralPattern(QStringView pattern)
{
    static constexpr QStringView plainPunctuation = u" !\"%&',-/:;<=>@_`~";
    return std::all_of(pattern.begin(), pattern.end(),
        [](QChar c) { return (c.isLetterOrNumber() && !c.isSurrogate()) || plainPunctuation.contains(c); });
}

// The first occurrence of `literal` (not empty) in `text`, case and all: the
// vectorised scan for its first unit, then a comparison of the rest.
qsizetype indexOfLiteral(QStringView text, QStringView literal)
{
    const QChar first = literal.front();
    const QStringView rest = literal.sliced(1);
    for (qsizetype at = text.indexOf(first); at >= 0 && at <= text.size() - literal.size();
         at = text.indexOf(first, at + 1)) {
        if (text.sliced(at + 1, rest.size()) == rest)
            return at;
    }
    return -1;
}

// The matcher's closed ranges of characters as half-open ones.
CharacterRanges halfOpen(const QList<FuzzyMatcher::ClosedRange> &closed)
{
    CharacterRanges ranges;
    ranges.reserve(closed.size());
    for (const auto &range : closed)
        ranges.append({range.first, range.last + 1});
    return ranges;
}

// A fuzzy match's ranges, found again from its query when asked.
class FuzzyRanges final : public DeferredRanges {
public:
    FuzzyRanges(const FuzzyMatcher &matcher, FuzzyMatcher::Pattern pattern, qsizetype characterLimit)
        : m_matcher(matcher)
        , m_pattern(std::move(pattern))
        , m_characterLimit(characterLimit)
    {
    }

    CharacterRanges in(const QString &title) const override
    {
        const auto match = m_matcher.search(m_pattern, title, m_characterLimit);
        return match ? halfOpen(match->ranges) : CharacterRanges();
    }

private:
    const FuzzyMatcher m_matcher; // its own: the results may outlive the search
    mutable FuzzyMatcher::Pattern m_pattern; // with the working memory of one match at a time
    const qsizetype m_characterLimit;
};

} // namespace

// One fuzzy search, a title at a time, so that another search reading the
// same titles can match each while it is at hand.
class Search::FuzzyPass final {
public:
    FuzzyPass(const Search &search, const QString &query, Ranges ranges)
        : m_search(search)
        , m_pattern(search.m_matcher.prepare(query))
    {
        // The score alone decides the order; the ranges can wait for a row.
        if (ranges == Ranges::whenAsked)
            m_deferred = std::make_shared<const FuzzyRanges>(search.m_matcher, m_pattern, characters);
    }

    void add(const DecoratorPtr &decorator)
    {
        const auto &matcher = m_search.m_matcher;
        if (m_deferred) {
            if (const auto score = matcher.score(m_pattern, decorator->title(), characters))
                m_results.append({*score, decorator, {}, m_deferred});
        } else if (const auto match = matcher.search(m_pattern, decorator->title(), characters)) {
            m_results.append({match->score, decorator, halfOpen(match->ranges)});
        }
    }

    QList<SearchResult> results()
    {
        std::stable_sort(m_results.begin(), m_results.end(),
            [](const SearchResult &a, const SearchResult &b) { return a.score.value_or(0) < b.score.value_or(0); });
        return std::move(m_results);
    }

private:
    static constexpr qsizetype characters = fuzzySearchLimit + 1;
    const Search &m_search;
    FuzzyMatcher::Pattern m_pattern;
    std::shared_ptr<const FuzzyRanges> m_deferred;
    QList<SearchResult> m_results;
};

Search::Search(const Defaults &defaults, RegexScan::Budget regexBudget)
    : m_defaults(defaults)
    , m_regexBudget(regexBudget)
{
}

QList<Search::SearchResult> Search::search(const QString &string, const Decorators &within, Ranges ranges) const
{
    if (string.isEmpty()) {
        QList<SearchResult> results;
        results.reserve(within.size());
        for (const auto &decorator : within)
            results.append({std::nullopt, decorator, {}});
        return results;
    }
    switch (m_defaults.value(Keys::searchMode)) {
    case Mode::exact:
        return simpleSearch(string, within, Options::caseInsensitive);
    case Mode::regexp:
        return simpleSearch(string, within, Options::regularExpression);
    case Mode::fuzzy:
        return fuzzySearch(string, within, ranges);
    case Mode::mixed:
        return mixedSearch(string, within, ranges);
    }
    return {};
}

QList<Search::SearchResult> Search::simpleSearch(const QString &string, const Decorators &within, Options options) const
{
    return simpleSearch(string, within, options, LiteralSearchAlongside{});
}

QList<Search::SearchResult> Search::simpleSearch(
    const QString &string, const Decorators &within, Options options, const LiteralSearchAlongside &alongside) const
{
    QList<SearchResult> results;
    auto add = [&](const DecoratorPtr &decorator, const std::optional<CharacterRange> &range) {
        if (range)
            results.append({std::nullopt, decorator, {*range}});
    };
    if (options == Options::caseInsensitive) {
        const LiteralPattern pattern(string);
        for (const auto &decorator : within) {
            LiteralOccurrences occurrences(decorator->title(), pattern);
            add(decorator, occurrences.next());
            if (alongside.passedOver && occurrences.passedOverOne())
                alongside.passedOver->append(decorator);
            if (alongside.untilFound && results.isEmpty())
                alongside.untilFound(decorator);
        }
        return results;
    }
    // A pattern of plain characters matches where the text occurs: found
    // without the engine, as the engine would, a character met inside taken
    // whole. Words typed into the search field mostly are such patterns.
    if (isLiteralPattern(string)) {
        for (const auto &decorator : within) {
            const auto &title = decorator->title();
            if (const auto at = indexOfLiteral(title, string); at >= 0)
                add(decorator,
                    CharacterRange{Graphemes::characterIndex(title, at),
                        Graphemes::characterIndexRoundingUp(title, at + string.size())});
        }
        return results;
    }
    // Whatever is typed is tried as a pattern; one that does not compile
    // matches nothing, without a word to the user.
    const auto regex = IcuRegex::compile(string);
    if (!regex)
        return results;
    // Every match holds this text: a title without it has none, so the
    // engine is not run there (nor would it have found one with more time).
    const QString required = RequiredText::of(string);
    RegexScan scan(*regex, m_regexBudget);
    for (const auto &decorator : within) {
        const auto &title = decorator->title();
        if (required.isEmpty() || indexOfLiteral(title, required) >= 0)
            add(decorator, scan.firstMatch(title));
    }
    return results;
}

QList<Search::SearchResult> Search::fuzzySearch(const QString &string, const Decorators &within, Ranges ranges) const
{
    FuzzyPass fuzzy(*this, string, ranges);
    for (const auto &decorator : within)
        fuzzy.add(decorator);
    return fuzzy.results();
}

QList<Search::SearchResult> Search::mixedSearch(const QString &string, const Decorators &within, Ranges ranges) const
{
    // The first mode that finds anything wins; modes are never merged. Until
    // the literal search finds something, each title is matched fuzzily too
    // while it is at hand, rather than read again in a pass of its own.
    Decorators passedOver;
    FuzzyPass fuzzy(*this, string, ranges);
    const LiteralSearchAlongside alongside{&passedOver, [&](const DecoratorPtr &decorator) { fuzzy.add(decorator); }};
    if (auto results = simpleSearch(string, within, Options::caseInsensitive, alongside); !results.isEmpty())
        return results;
    // A pattern of plain characters matches where the text occurs, case and
    // all, which is an occurrence the literal search met too: with none
    // found, it can only be one passed over there for lying inside a
    // character, so only those titles need the pattern's search.
    const auto &maybeMatching = isLiteralPattern(string) ? passedOver : within;
    if (auto results = simpleSearch(string, maybeMatching, Options::regularExpression); !results.isEmpty())
        return results;
    return fuzzy.results();
}

} // namespace pastiva
