#pragma once

#include "core/presentation/CharacterRange.h"

#include <QString>

namespace pastiva {

// The matched ranges of a search result, found only when they are asked
// for: a search over a long history matches thousands of titles, and a
// screenful of them is drawn.
class DeferredRanges {
public:
    virtual ~DeferredRanges() = default;

    // The ranges in `title`, the title the search matched, as the search
    // would have given them.
    virtual CharacterRanges in(const QString &title) const = 0;
};

} // namespace pastiva
