#pragma once

#include <QIcon>

namespace pastiva::settings {

enum class PaneIcon { general, storage, appearance, pins, ignore, advanced };

// The toolbar icon of a pane: the icon theme's, else one of Qt's own.
QIcon paneIcon(PaneIcon pane);

} // namespace pastiva::settings
