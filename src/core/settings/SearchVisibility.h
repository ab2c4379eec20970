/*
 * Ties two choices to their stored texts and display keys; the codec's type description is built
 * from these rows and reads "one of always, duringSearch".
 */
#pragma once

#include "core/settings/SettingsEnum.h"

namespace pastiva {

// When the search field is shown.
enum class SearchVisibility {
    always,
    duringSearch,
};

template <> struct EnumTraits<SearchVisibility> {
    static constexpr const char *table = "AppearanceSettings";
    static constexpr std::array<EnumCase<SearchVisibility>, 2> cases{{
        {SearchVisibility::always, "always", "SearchVisibilityAlways"},
        {SearchVisibility::duringSearch, "duringSearch", "SearchVisibilityDuringSearch"},
    }};
};

} // namespace pastiva
