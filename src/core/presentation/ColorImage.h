#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

namespace pastiva {

// The swatch shown beside an item whose title is a colour code.
namespace ColorImage {

// Exactly an optional "#" and 3, 4, 6 or 8 hex digits (RGB, RGBA, RRGGBB,
// RRGGBBAA), in any case; nothing else is a colour code.
std::optional<QColor> parse(const QString &text);

// A 12 × 12 swatch of the colour, or a null image when `text` is no colour code.
QImage from(const QString &text);

} // namespace ColorImage

} // namespace pastiva
