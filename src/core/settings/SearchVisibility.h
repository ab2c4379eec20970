/*
 * Gives both choices a stored text and a translatable name for the templates of SettingsEnum.h.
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
    static constexpr const char *context = "SearchVisibility";
    // Renaming a raw value makes fromRawValue return nullopt for settings stored under the old
    // one.
    static constexpr std::array<EnumCase<SearchVisibility>, 2> cases{{
        {SearchVisibility::always, "always", QT_TRANSLATE_NOOP("SearchVisibility", "Always")},
        {SearchVisibility::duringSearch, "duringSearch", QT_TRANSLATE_NOOP("SearchVisibility", "During search")},
    }};
};

} // namespace pastiva
