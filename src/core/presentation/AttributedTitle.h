#pragma once

#include "core/presentation/CharacterRange.h"
#include "core/settings/HighlightMatch.h"

#include <QString>

namespace pastiva {

// A title with its matched parts marked in one style, as the rows draw it.
struct AttributedTitle {
    QString text;
    CharacterRanges marked; // in characters of `text`, in the order applied
    HighlightMatch style = HighlightMatch::bold;

    friend bool operator==(const AttributedTitle &, const AttributedTitle &) = default;
};

} // namespace pastiva
