/*
 * Lists the ways to mark a match and ties each to a name and a translatable label through an
 * EnumTraits specialization.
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
    static constexpr const char *context = "HighlightMatch";
    // The array size is written out, so a new enumerator needs its own row here and a larger
    // count.
    static constexpr std::array<EnumCase<HighlightMatch>, 4> cases{{
        {HighlightMatch::color, "color", QT_TRANSLATE_NOOP("HighlightMatch", "Color")},
        {HighlightMatch::bold, "bold", QT_TRANSLATE_NOOP("HighlightMatch", "Bold")},
        {HighlightMatch::italic, "italic", QT_TRANSLATE_NOOP("HighlightMatch", "Italic")},
        {HighlightMatch::underline, "underline", QT_TRANSLATE_NOOP("HighlightMatch", "Underline")},
    }};
};

} // namespace pastiva
