#pragma once

#include <QRect>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace pastiva::test {

// Pastiva's icon inside trayer's window, in root coordinates, from the text
// `xwininfo -root -tree` prints; none while trayer shows no such icon, or has
// not yet grown its panel around it: until then the icon stands partly off
// the panel (and the screen) where trayer put it first, and a click meant for
// it lands wherever the panel moves it.
inline std::optional<QRect> trayerIcon(const QString &windowTree)
{
    using namespace Qt::StringLiterals;
    static const QRegularExpression geometry(uR"((\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+))"_s);
    const auto rootRect = [](const QRegularExpressionMatch &match) {
        return QRect(
            match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(), match.captured(2).toInt());
    };
    qsizetype panelIndent = -1;
    QRect panel;
    for (const auto &line : windowTree.split(u'\n')) {
        const auto indent = line.size() - line.trimmed().size();
        const auto match = geometry.match(line);
        if (line.contains(uR"(("panel" "trayer"))"_s) && match.hasMatch()) {
            panelIndent = indent;
            panel = rootRect(match);
            continue;
        }
        if (indent <= panelIndent)
            panelIndent = -1;
        if (panelIndent >= 0 && line.contains(uR"(("pastiva" "Pastiva"))"_s) && match.hasMatch()) {
            const QRect icon = rootRect(match);
            return panel.contains(icon) ? std::optional(icon) : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace pastiva::test
