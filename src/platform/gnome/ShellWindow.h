#pragma once

#include "platform/FrontApplication.h"
#include "platform/WindowFocus.h"
#include "platform/gnome/FocusChange.h"

namespace pastiva::freedesktop {
class DesktopEntries;
}

namespace pastiva::gnome {

// What a window the Shell reported says of its application, named as the
// X11 backend names an X11 window's: the toolkit's application id (else the
// sandbox's) wins, then the desktop entry matching its WM_CLASS (a Wayland
// window's application id), then the class as it stands.
ApplicationInfo applicationOf(const FocusChange &change, const freedesktop::DesktopEntries &entries);
PasteTarget pasteTargetOf(const FocusChange &change, const freedesktop::DesktopEntries &entries);

} // namespace pastiva::gnome
