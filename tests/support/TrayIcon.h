#pragma once

#include <QRect>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace pastiva::test {

// The root geometry of the window a line of `xwininfo -root -tree` names.
inline std::optional<QRect> windowTreeGeometry(const QString &line)
{
    using namespace Qt::StringLiterals;
    static const QRegularExpression geometry(uR"((\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+))"_s);
    const auto match = geometry.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return QRect(
        match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(), match.captured(2).toInt());
}

// trayer's panel, in root coordinates, from the text `xwininfo -root -tree`
// prints; none before trayer made it.
inline std::optional<QRect> trayerPanel(const QString &windowTree)
{
    using namespace Qt::StringLiterals;
    for (const auto &line : windowTree.split(u'\n')) {
        if (line.contains(uR"(("panel" "trayer"))"_s))
            return windowTreeGeometry(line);
    }
    return std::nullopt;
}

// Pastiva's icon inside a panel's window (trayer's unless another panel's
// WM_CLASS is named), in root coordinates, from the text `xwininfo -root
// -tree` prints; none while the panel shows no such icon, or has not yet
// grown around it: until then the icon stands partly off the panel (and the
// screen) where trayer put it first, and a click meant for it lands wherever
// the panel moves it.
inline std::optional<QRect> trayerIcon(const QString &windowTree, const QString &panelClass = QString())
{
    using namespace Qt::StringLiterals;
    const auto panelLine = panelClass.isEmpty() ? uR"(("panel" "trayer"))"_s : panelClass;
    qsizetype panelIndent = -1;
    std::optional<QRect> panel;
    for (const auto &line : windowTree.split(u'\n')) {
        const auto indent = line.size() - line.trimmed().size();
        if (line.contains(panelLine)) {
            panelIndent = indent;
            panel = windowTreeGeometry(line);
            continue;
        }
        if (indent <= panelIndent)
            panelIndent = -1;
        if (panelIndent >= 0 && line.contains(uR"(("pastiva" "Pastiva"))"_s)) {
            const auto icon = windowTreeGeometry(line);
            return icon && panel && panel->contains(*icon) ? icon : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace pastiva::test
