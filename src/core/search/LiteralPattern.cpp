#include "core/search/LiteralPattern.h"

#include "core/search/CaseFolding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace pastiva {

namespace {

// Every unit paired with the unit it folds to, where the two differ, sorted
// by the folded one: "k" has "K" and the Kelvin sign, "σ" has "Σ" and "ς".
const std::vector<std::pair<char16_t, char16_t>> &unfoldings()
{
    static const auto table = [] {
        std::vector<std::pair<char16_t, char16_t>> pairs;
        for (char32_t unit = 0; unit < 0x10000; ++unit) {
            if (QChar::isSurrogate(unit))
                continue;
            const char16_t folded = CaseFolding::unit(char16_t(unit));
            if (folded != unit)
                pairs.emplace_back(folded, char16_t(unit));
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }();
    return table;
}

// How often a folded unit is met in text, roughly, as a rank: higher is
// rarer. Letters by their frequency in English, then digits and punctuation;
// any other unit counts as rare (in a text of another script all its letters
// rank alike, and the first is taken).
int rarity(char16_t folded)
{
    static constexpr QStringView byFrequency = u" etaoinsrhldcumfpgwybvkxjqz0123456789";
    const qsizetype rank = byFrequency.indexOf(QChar(folded));
    return rank >= 0 ? int(rank) : int(byFrequency.size());
}

} // namespace

LiteralPattern::LiteralPattern(const QString &query)
    : m_query(query)
{
    CaseFolding::fold(query, m_folded);
    const auto &table = unfoldings();
    int anchorRarity = -1;
    std::vector<char16_t> forms;
    for (qsizetype i = 0; i < m_folded.size(); ++i) {
        const QChar unit = m_folded[i];
        if (unit.isSurrogate() || rarity(unit.unicode()) <= anchorRarity)
            continue;
        forms.assign(1, unit.unicode());
        for (auto it = std::lower_bound(table.begin(), table.end(), std::pair<char16_t, char16_t>(unit.unicode(), 0));
             it != table.end() && it->first == unit.unicode(); ++it)
            forms.push_back(it->second);
        if (forms.size() > maxAnchorUnits)
            continue;
        m_anchorUnits = forms;
        m_anchor = i;
        anchorRarity = rarity(unit.unicode());
    }
}

bool LiteralPattern::matchesAt(QStringView text, qsizetype at) const
{
    if (text.size() - at < m_folded.size())
        return false;
    const QChar *folded = m_folded.constData();
    for (qsizetype i = 0; i < m_folded.size(); ++i) {
        const QChar unit = text[at + i];
        if (unit.isHighSurrogate() && i + 1 < m_folded.size() && text[at + i + 1].isLowSurrogate()) {
            const char32_t codePoint = CaseFolding::codePoint(QChar::surrogateToUcs4(unit, text[at + i + 1]));
            if (folded[i] != QChar(QChar::highSurrogate(codePoint))
                || folded[i + 1] != QChar(QChar::lowSurrogate(codePoint)))
                return false;
            ++i;
        } else if (folded[i] != QChar(CaseFolding::unit(unit.unicode()))) {
            return false;
        }
    }
    return true;
}

qsizetype LiteralPattern::nextAnchor(QStringView text, qsizetype from) const
{
    if (m_anchorUnits.size() == 1)
        return text.indexOf(QChar(m_anchorUnits[0]), from);
    // Every form at once, eight units at a time (the compiler's vectors):
    // one pass, however late or seldom each form occurs.
    using Units = std::uint16_t __attribute__((vector_size(16)));
    const char16_t *data = text.utf16();
    const qsizetype size = text.size();
    qsizetype at = std::max<qsizetype>(from, 0);
    auto isForm = [this](char16_t unit) {
        return std::find(m_anchorUnits.begin(), m_anchorUnits.end(), unit) != m_anchorUnits.end();
    };
    for (; at + 8 <= size; at += 8) {
        Units units;
        std::memcpy(&units, data + at, sizeof units);
        Units hits{};
        for (const char16_t form : m_anchorUnits)
            hits |= Units(units == form);
        std::uint64_t halves[2];
        std::memcpy(halves, &hits, sizeof halves);
        if (halves[0] | halves[1])
            break;
    }
    for (; at < size; ++at) {
        if (isForm(data[at]))
            return at;
    }
    return -1;
}

qsizetype LiteralPattern::indexIn(QStringView text, qsizetype from) const
{
    if (m_anchorUnits.empty())
        return m_folded.isEmpty() ? -1 : text.indexOf(m_query, from, Qt::CaseInsensitive);
    // An occurrence at `at` has one of the anchor's forms at at + m_anchor.
    while (true) {
        const qsizetype anchor = nextAnchor(text, from + m_anchor);
        if (anchor < 0)
            return -1;
        if (matchesAt(text, anchor - m_anchor))
            return anchor - m_anchor;
        from = anchor - m_anchor + 1;
    }
}

} // namespace pastiva
