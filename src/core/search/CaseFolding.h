#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// Simple case folding, code point by code point, as every search mode that
// ignores case uses it: one unit folds to one unit and a surrogate pair to a
// pair, so folded texts keep their lengths and positions.
namespace pastiva::CaseFolding {

inline char16_t unit(char16_t unit)
{
    if (unit < 0x80)
        return (unit >= u'A' && unit <= u'Z') ? char16_t(unit + (u'a' - u'A')) : unit;
    // A lone surrogate folds to itself.
    return static_cast<char16_t>(QChar::toCaseFolded(char32_t(unit)));
}

inline char32_t codePoint(char32_t codePoint)
{
    return QChar::toCaseFolded(codePoint);
}

// `text` folded into `into` (cleared first; its memory is reused).
void fold(QStringView text, QString &into);

} // namespace pastiva::CaseFolding
