#pragma once

#include "core/settings/MenuIcon.h"

#include <QIcon>
#include <QImage>

class QPalette;

namespace pastiva::tray {

// The tray icon's images are our own SVGs drawn in one colour, so that each
// comes in a variant for light and one for dark panels.
enum class IconVariant {
    light, // pale strokes, for dark panels
    dark, // dark strokes, for light panels
};

// The variant that stands out on `background`, or is nearest to the
// foreground colour a tray asks for.
IconVariant variantOn(const QColor &background);
IconVariant variantIn(const QColor &foreground);
// The variant that stands out on the palette's window colour, for where the
// tray tells and shows nothing of its own colours.
IconVariant variantFor(const QPalette &palette);

// The icon theme's symbolic image of the same drawing (installed in hicolor),
// which a StatusNotifierItem host draws in its panel's colours.
QString symbolicIconName(MenuIcon icon, bool disabled);

// `disabled` draws it crossed out, as while recording is paused.
QImage menuIconImage(MenuIcon icon, IconVariant variant, bool disabled, int size);
// Every size a tray host asks for, from 16 to 64 pixels, named as
// symbolicIconName() says.
QIcon menuIconSet(MenuIcon icon, IconVariant variant, bool disabled);

} // namespace pastiva::tray
