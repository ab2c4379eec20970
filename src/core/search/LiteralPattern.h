#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace pastiva {

// A query prepared for case-insensitive literal search in many texts: folded
// once, and with every unit that folds to one of its units (the anchor, the
// one likely rarest in text), so that a text is scanned for those few units
// in one vectorised pass and compared in full only where one occurs.
class LiteralPattern final {
public:
    explicit LiteralPattern(const QString &query);

    qsizetype size() const { return m_folded.size(); } // in UTF-16 units, as every occurrence
    bool isEmpty() const { return m_folded.isEmpty(); }

    // No letter has more than a few forms that fold alike.
    static constexpr std::size_t maxAnchorUnits = 8;

    // The first occurrence at or after `from`, or -1.
    qsizetype indexIn(QStringView text, qsizetype from) const;

private:
    bool matchesAt(QStringView text, qsizetype at) const;
    qsizetype nextAnchor(QStringView text, qsizetype from) const;

    QString m_query;
    QString m_folded;
    // Empty when the query has no unit outside surrogate pairs with no more
    // forms than a scan holds: the string class's own case-insensitive
    // search then does the work.
    std::vector<char16_t> m_anchorUnits;
    qsizetype m_anchor = 0; // its offset in the query
};

} // namespace pastiva
