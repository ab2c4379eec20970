#pragma once

#include "core/secrets/SecretKind.h"

#include <QByteArrayView>

#include <optional>

namespace pastiva {

// Recognises secrets in copied text: the known formats of keys and tokens
// anywhere in it, and a copy that is nothing but one long random-looking
// token. Plain scanning, no regular expressions: one pass over the bytes,
// each position looked at a bounded number of times, so a copy of any size
// takes time in proportion to its length.
class SecretDetector final {
public:
    // The kind of the first secret found in UTF-8 `text`, if any.
    static std::optional<SecretKind> find(QByteArrayView text);

    // What makes a lone token look random (measured on the corpora in
    // tests/data/secrets): its length, the bits per character of its
    // characters' frequencies, and how often the character class changes
    // from one character to the next (words and file names change seldom),
    // and the share of characters that are in runs of letters like words.
    static constexpr qsizetype randomTokenMinimumLength = 16;
    static constexpr qsizetype randomTokenMaximumLength = 256;
    static constexpr double randomTokenMinimumEntropy = 3.5;
    static constexpr double randomTokenMinimumClassChanges = 0.3;
    static constexpr double randomTokenMaximumWordShare = 0.5;
};

} // namespace pastiva
