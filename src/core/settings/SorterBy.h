/*
 * Gives three sort criteria their stored texts and display keys; allCases() returns them in row
 * order, while the file holds text, so reordering leaves stored settings with their meaning.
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
    static constexpr const char *table = "StorageSettings";
    static constexpr std::array<EnumCase<SorterBy>, 3> cases{{
        {SorterBy::lastCopiedAt, "lastCopiedAt", "LastCopiedAt"},
        {SorterBy::firstCopiedAt, "firstCopiedAt", "FirstCopiedAt"},
        {SorterBy::numberOfCopies, "numberOfCopies", "NumberOfCopies"},
    }};
};

} // namespace pastiva
