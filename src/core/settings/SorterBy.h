/*
 * Pairs each sort criterion with its stored text and its translatable name for the templates of
 * SettingsEnum.h.
 */
#pragma once

#include "core/settings/SettingsEnum.h"

namespace pastiva {

// The criterion the history is sorted by (Sorter::By).
enum class SorterBy {
    lastCopiedAt,
    firstCopiedAt,
    numberOfCopies,
};

template <> struct EnumTraits<SorterBy> {
    static constexpr const char *context = "SorterBy";
    // allCases returns the criteria in the order of these rows; lookups go by value, so reordering
    // leaves stored settings readable.
    static constexpr std::array<EnumCase<SorterBy>, 3> cases{{
        {SorterBy::lastCopiedAt, "lastCopiedAt", QT_TRANSLATE_NOOP("SorterBy", "Last copy time")},
        {SorterBy::firstCopiedAt, "firstCopiedAt", QT_TRANSLATE_NOOP("SorterBy", "First copy time")},
        {SorterBy::numberOfCopies, "numberOfCopies", QT_TRANSLATE_NOOP("SorterBy", "Number of copies")},
    }};
};

} // namespace pastiva
