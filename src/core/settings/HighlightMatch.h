/*
 * Declares a four-way choice together with the table from which the SettingsEnum templates take
 * its stored text and display key; an enumerator added without a row would be stored as "color",
 * the first row.
 */
#pragma once

#include "core/settings/SettingsEnum.h"

namespace pastiva {

// How the matched part of a title is marked.
enum class HighlightMatch {
    color,
    bold,
    italic,
    underline,
};

template <> struct EnumTraits<HighlightMatch> {
    static constexpr const char *table = "AppearanceSettings";
    static constexpr std::array<EnumCase<HighlightMatch>, 4> cases{{
        {HighlightMatch::color, "color", "HighlightMatchColor"},
        {HighlightMatch::bold, "bold", "HighlightMatchBold"},
        {HighlightMatch::italic, "italic", "HighlightMatchItalic"},
        {HighlightMatch::underline, "underline", "HighlightMatchUnderline"},
    }};
};

} // namespace pastiva
