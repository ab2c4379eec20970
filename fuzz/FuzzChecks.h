#pragma once

#include "core/text/Graphemes.h"

#include <QString>

#include <cstdlib>

namespace pastiva::fuzz {

// The decoders' output is arbitrary text: it also drives the character
// helpers, whose answers must agree with one another.
inline void checkCharacters(const QString &text)
{
    const QList<qsizetype> boundaries = Graphemes::boundaries(text);
    const qsizetype count = Graphemes::count(text);
    if (boundaries.size() != count + 1 || boundaries.front() != 0 || boundaries.back() != text.size())
        std::abort();
    for (const qsizetype n : {qsizetype(0), count / 2, count}) {
        const QString kept = Graphemes::shortened(text, n);
        if (!text.startsWith(kept) || Graphemes::count(kept) != qMin(count, n + 1))
            std::abort();
        const qsizetype offset = boundaries[n];
        if (Graphemes::utf16Offset(text, n) != offset || Graphemes::characterIndex(text, offset) != n)
            std::abort();
        if (n < count && Graphemes::characterIndexRoundingUp(text, offset + 1) != n + 1)
            std::abort();
    }
}

} // namespace pastiva::fuzz
