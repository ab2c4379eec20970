#include "core/search/Search.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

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
    // The modes come with the search itself.
    Q_UNUSED(m_defaults);
    return results;
}

} // namespace pastiva
