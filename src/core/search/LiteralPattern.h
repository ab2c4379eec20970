#pragma once

#include <QString>
#include <QStringView>

#include <array>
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

    // How far each unit an occurrence can start with has been looked for: a
    // caller that searches one text from growing positions keeps this
    // between calls, so no part of the text is scanned twice for one unit.
    // No letter has more than a few forms that fold alike.
    static constexpr std::size_t maxFirstUnits = 8;
    struct Scan {
        std::array<qsizetype, maxFirstUnits> found; // where it occurs, or -1
        std::array<qsizetype, maxFirstUnits> scanned; // looked for up to here, exclusive
        Scan()
        {
            found.fill(-1);
            scanned.fill(0);
        }
    };

    // The first occurrence at or after `from`, or -1.
    qsizetype indexIn(QStringView text, qsizetype from, Scan &scan) const;

private:
    bool matchesAt(QStringView text, qsizetype at) const;
    qsizetype nextFirstUnit(QStringView text, qsizetype from, Scan &scan) const;

    QString m_query;
    QString m_folded;
    // Empty when the query starts with a surrogate pair (or a letter of more
    // forms than a scan holds): the string class's own case-insensitive
    // search then does the work.
    std::vector<char16_t> m_firstUnits;
};

} // namespace pastiva
