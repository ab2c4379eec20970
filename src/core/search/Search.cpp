#include "core/search/Search.h"

#include "core/search/LiteralOccurrences.h"
#include "core/search/RegexScan.h"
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

} // namespace

Search::Search(const Defaults &defaults)
    : m_defaults(defaults)
{
}

QList<Search::SearchResult> Search::search(const QString &string, const Decorators &within) const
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
        return fuzzySearch(string, within);
    case Mode::mixed:
        return mixedSearch(string, within);
    }
    return {};
}

QList<Search::SearchResult> Search::simpleSearch(const QString &string, const Decorators &within, Options options) const
{
    QList<SearchResult> results;
    auto add = [&](const DecoratorPtr &decorator, const std::optional<CharacterRange> &range) {
        if (range)
            results.append({std::nullopt, decorator, {*range}});
    };
    if (options == Options::caseInsensitive) {
        const LiteralPattern pattern(string);
        for (const auto &decorator : within)
            add(decorator, LiteralOccurrences(decorator->title(), pattern).next());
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
    RegexScan scan(*regex, RegexScan::searchBudget);
    for (const auto &decorator : within)
        add(decorator, scan.firstMatch(decorator->title()));
    return results;
}

QList<Search::SearchResult> Search::fuzzySearch(const QString &string, const Decorators &within) const
{
    QList<SearchResult> results;
    auto pattern = m_matcher.prepare(string);
    for (const auto &decorator : within) {
        const auto match = m_matcher.search(pattern, decorator->title(), fuzzySearchLimit + 1);
        if (!match)
            continue;
        CharacterRanges ranges;
        ranges.reserve(match->ranges.size());
        for (const auto &range : match->ranges)
            ranges.append({range.first, range.last + 1});
        results.append({match->score, decorator, std::move(ranges)});
    }
    std::stable_sort(results.begin(), results.end(),
        [](const SearchResult &a, const SearchResult &b) { return a.score.value_or(0) < b.score.value_or(0); });
    return results;
}

QList<Search::SearchResult> Search::mixedSearch(const QString &string, const Decorators &within) const
{
    // The first mode that finds anything wins; modes are never merged.
    if (auto results = simpleSearch(string, within, Options::caseInsensitive); !results.isEmpty())
        return results;
    if (auto results = simpleSearch(string, within, Options::regularExpression); !results.isEmpty())
        return results;
    return fuzzySearch(string, within);
}

} // namespace pastiva
