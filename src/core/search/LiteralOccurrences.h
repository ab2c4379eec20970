#pragma once

#include "core/presentation/CharacterRange.h"
#include "core/search/LiteralPattern.h"
#include "core/text/Graphemes.h"

#include <QStringView>

#include <optional>

namespace pastiva {

// The occurrences of a query in a text, compared case-insensitively (simple
// case folding, no other equivalence), in text order, as ranges of
// user-perceived characters. An occurrence that begins or ends inside a
// character is no occurrence: "e" is not found in an "é" written as e plus a
// combining accent, as the reader sees no e there. The text and the pattern
// must outlive the object.
class LiteralOccurrences final {
public:
    LiteralOccurrences(QStringView text, const LiteralPattern &pattern);

    std::optional<CharacterRange> next();
    // Whether an occurrence was passed over for beginning or ending inside
    // a character.
    bool passedOverOne() const { return m_passedOver; }

private:
    // Walks on to the boundary at or after the UTF-16 position `offset`.
    void walkTo(qsizetype offset);

    QStringView m_text;
    const LiteralPattern &m_pattern;
    Graphemes::Walk m_walk;
    qsizetype m_searchFrom = 0; // UTF-16
    qsizetype m_boundary = 0; // UTF-16 position of a character boundary...
    qsizetype m_characters = 0; // ...and the number of characters before it
    bool m_passedOver = false;
};

} // namespace pastiva
