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

// The variant that stands out on the palette's window colour: the tray tells
// no colour of its own, and panels follow the desktop's colour scheme.
IconVariant variantFor(const QPalette &palette);

// `disabled` draws it crossed out, as while recording is paused.
QImage menuIconImage(MenuIcon icon, IconVariant variant, bool disabled, int size);
// Every size a tray host asks for, from 16 to 64 pixels.
QIcon menuIconSet(MenuIcon icon, IconVariant variant, bool disabled);

} // namespace pastiva::tray
