#pragma once

#include <QRect>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace pastiva::test {

// Pastiva's icon inside trayer's window, in root coordinates, from the text
// `xwininfo -root -tree` prints; none while trayer shows no such icon.
inline std::optional<QRect> trayerIcon(const QString &windowTree)
{
    using namespace Qt::StringLiterals;
    static const QRegularExpression geometry(uR"((\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+))"_s);
    qsizetype panelIndent = -1;
    for (const auto &line : windowTree.split(u'\n')) {
        const auto indent = line.size() - line.trimmed().size();
        if (line.contains(uR"(("panel" "trayer"))"_s)) {
            panelIndent = indent;
            continue;
        }
        if (indent <= panelIndent)
            panelIndent = -1;
        const auto match = geometry.match(line);
        if (panelIndent >= 0 && line.contains(uR"(("pastiva" "Pastiva"))"_s) && match.hasMatch())
            return QRect(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                match.captured(2).toInt());
    }
    return std::nullopt;
}

} // namespace pastiva::test
