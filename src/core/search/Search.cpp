#include "core/search/Search.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/text/Graphemes.h"

namespace pastiva {

Search::Search(const Defaults &defaults)
    : m_defaults(defaults)
{
}

QList<Search::SearchResult> Search::search(const QString &string, const Decorators &within) const
{
    QList<SearchResult> results;
    if (string.isEmpty()) {
        for (const auto &decorator : within)
            results.append({std::nullopt, decorator, {}});
        return results;
    }
    // Literal, case-insensitive, first occurrence only. The other modes come
    // with the fuzzy matcher.
    for (const auto &decorator : within) {
        const auto &title = decorator->title();
        const auto at = title.indexOf(string, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        const auto start = Graphemes::count(QStringView(title).left(at));
        const auto length = Graphemes::count(QStringView(title).mid(at, string.size()));
        results.append({std::nullopt, decorator, {CharacterRange{start, start + length}}});
    }
    Q_UNUSED(m_defaults);
    return results;
}

} // namespace pastiva
