/*
 * Folds UTF-16 text in one forward pass, joining surrogate pairs into code points before the
 * lookup.
 */
#include "core/search/CaseFolding.h"

namespace pastiva::CaseFolding {

void fold(QStringView text, QString &into)
{
    // `text` must not be a view of `into`: its units are read after this clear.
    into.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar current = text[i];
        if (current.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t folded = codePoint(QChar::surrogateToUcs4(current, text[i + 1]));
            into.append(QChar(QChar::highSurrogate(folded)));
            into.append(QChar(QChar::lowSurrogate(folded)));
            ++i;
        } else {
            into.append(QChar(unit(current.unicode())));
        }
    }
}

} // namespace pastiva::CaseFolding
