#pragma once

#include <QList>
#include <QtGlobal>

namespace pastiva {

// A half-open range of user-perceived characters (grapheme clusters) of a
// text. Positions stay in characters inside the model; the views convert to
// UTF-16 offsets when they draw.
struct CharacterRange {
    qsizetype start = 0;
    qsizetype end = 0;

    qsizetype length() const { return end - start; }
    friend bool operator==(const CharacterRange &, const CharacterRange &) = default;
};

using CharacterRanges = QList<CharacterRange>;

} // namespace pastiva
