#include "core/text/Graphemes.h"

#include <QTextBoundaryFinder>
namespace pastiva::Graphemes {
qsizetype count(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype n = 0;
    while (finder.toNextBoundary() > 0)
        ++n;
    return n;
}
QString shortened(const QString &text, qsizetype n)
{
    if (text.size() <= n)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype clusters = 0;
    qsizetype position = 0;
    while (clusters < n + 1 && (position = finder.toNextBoundary()) > 0)
        ++clusters;
    return clusters < n + 1 ? text : text.left(position);
}
} // namespace pastiva::Graphemes
