#pragma once

#include "platform/EventModifierFlags.h"

namespace pastiva::tray {

// What a left click on the tray icon does, by the modifiers held at the
// click.
enum class StatusItemClick {
    togglePopup, // plain, or with Ctrl or Shift
    openMenu, // with Super, as a right click
    toggleCapture, // with Alt: recording off or on again
    toggleCaptureForNextCopy, // with Alt+Shift: also only for the next copy
};

StatusItemClick statusItemClick(EventModifierFlags modifiers);

} // namespace pastiva::tray
