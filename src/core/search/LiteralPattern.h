#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace pastiva {

// A query prepared for case-insensitive literal search in many texts: folded
// once, and with every unit that folds to its first one, so that a text is
// scanned for those few units (with the string class's vectorised search)
// and compared in full only where one of them occurs.
class LiteralPattern final {
public:
    explicit LiteralPattern(const QString &query);

    qsizetype size() const { return m_folded.size(); } // in UTF-16 units, as every occurrence
    bool isEmpty() const { return m_folded.isEmpty(); }

    // The first occurrence at or after `from`, or -1. `nextStarts` holds, per
    // first unit, where it next occurs: a caller that searches one text from
    // growing positions keeps it between calls (filled with -2 at first), so
    // the text is scanned once per first unit rather than once per call.
    qsizetype indexIn(QStringView text, qsizetype from, std::vector<qsizetype> &nextStarts) const;

private:
    bool matchesAt(QStringView text, qsizetype at) const;

    QString m_query;
    QString m_folded;
    // Empty when the query starts with a surrogate pair: the string class's
    // own case-insensitive search then does the work.
    std::vector<char16_t> m_firstUnits;
};

} // namespace pastiva
