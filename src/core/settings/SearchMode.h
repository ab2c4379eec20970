/*
 * Lists the search choices with two strings each, which are not interchangeable: the regexp case
 * is stored as "regexp" but its display key is "Regex".
 */
#pragma once

#include "core/settings/SettingsEnum.h"

namespace pastiva {

// The search algorithm (Search::Mode).
enum class SearchMode {
    exact,
    fuzzy,
    regexp,
    mixed,
};

template <> struct EnumTraits<SearchMode> {
    static constexpr const char *table = "GeneralSettings";
    static constexpr std::array<EnumCase<SearchMode>, 4> cases{{
        {SearchMode::exact, "exact", "Exact"},
        {SearchMode::fuzzy, "fuzzy", "Fuzzy"},
        {SearchMode::regexp, "regexp", "Regex"},
        {SearchMode::mixed, "mixed", "Mixed"},
    }};
};

} // namespace pastiva
