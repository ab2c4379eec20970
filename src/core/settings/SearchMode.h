/*
 * Gives each search mode its stored text and its translatable name, which the templates of
 * SettingsEnum.h read.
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
    static constexpr const char *context = "SearchMode";
    // fromRawValue compares raw values with case, so "fuzzy" is read as a mode while "Fuzzy" gives
    // nullopt.
    static constexpr std::array<EnumCase<SearchMode>, 4> cases{{
        {SearchMode::exact, "exact", QT_TRANSLATE_NOOP("SearchMode", "Exact")},
        {SearchMode::fuzzy, "fuzzy", QT_TRANSLATE_NOOP("SearchMode", "Fuzzy")},
        {SearchMode::regexp, "regexp", QT_TRANSLATE_NOOP("SearchMode", "Regex")},
        {SearchMode::mixed, "mixed", QT_TRANSLATE_NOOP("SearchMode", "Mixed")},
    }};
};

} // namespace pastiva
