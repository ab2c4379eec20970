#pragma once

#include <QPixmap>

namespace pastiva::PopupIcons {

// The search field's two symbols, drawn rather than taken from the icon theme,
// which a bare desktop may not have.
QPixmap magnifier(const QColor &color, double opacity, double devicePixelRatio);
QPixmap clear(const QColor &color, double opacity, double devicePixelRatio);

} // namespace pastiva::PopupIcons
