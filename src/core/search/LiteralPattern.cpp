#include "core/search/LiteralPattern.h"

#include "core/search/CaseFolding.h"

#include <algorithm>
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

} // namespace

LiteralPattern::LiteralPattern(const QString &query)
    : m_query(query)
{
    CaseFolding::fold(query, m_folded);
    if (m_folded.isEmpty() || m_folded[0].isSurrogate())
        return;
    const char16_t first = m_folded[0].unicode();
    m_firstUnits.push_back(first);
    const auto &table = unfoldings();
    for (auto it = std::lower_bound(table.begin(), table.end(), std::pair<char16_t, char16_t>(first, 0));
         it != table.end() && it->first == first; ++it)
        m_firstUnits.push_back(it->second);
    if (m_firstUnits.size() > maxFirstUnits)
        m_firstUnits.clear();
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

qsizetype LiteralPattern::nextFirstUnit(QStringView text, qsizetype from, Scan &scan) const
{
    if (m_firstUnits.size() == 1)
        return text.indexOf(QChar(m_firstUnits[0]), from);
    // The units are looked for together, in a stretch ahead that doubles
    // each time none is there: a form that occurs late or never (the capital
    // of a word typed in small letters) is not looked for to the end of a
    // long text while another occurs early.
    qsizetype stretch = 64;
    for (qsizetype end = from; end < text.size(); stretch = std::min<qsizetype>(stretch * 2, 4096)) {
        end = std::min(text.size(), end + stretch);
        qsizetype first = -1;
        for (std::size_t i = 0; i < m_firstUnits.size(); ++i) {
            qsizetype &found = scan.found[i];
            qsizetype &scanned = scan.scanned[i];
            if (found < from) {
                found = -1;
                if (const qsizetype start = std::max(from, scanned); start < end) {
                    const qsizetype at = text.sliced(start, end - start).indexOf(QChar(m_firstUnits[i]));
                    found = at < 0 ? -1 : start + at;
                    scanned = at < 0 ? end : found + 1;
                }
            }
            if (found >= 0 && found < end && (first < 0 || found < first))
                first = found;
        }
        if (first >= 0)
            return first;
    }
    return -1;
}

qsizetype LiteralPattern::indexIn(QStringView text, qsizetype from, Scan &scan) const
{
    if (m_firstUnits.empty())
        return m_folded.isEmpty() ? -1 : text.indexOf(m_query, from, Qt::CaseInsensitive);
    while (true) {
        const qsizetype candidate = nextFirstUnit(text, from, scan);
        if (candidate < 0 || matchesAt(text, candidate))
            return candidate;
        from = candidate + 1;
    }
}

} // namespace pastiva
