/*
 * Picks a click's action by priority: Control wins over everything else, and Shift matters only
 * together with Option, so Shift alone toggles the popup.
 */
#include "app/tray/StatusItemClick.h"

namespace pastiva::tray {

StatusItemClick statusItemClick(EventModifierFlags modifiers)
{
    if (modifiers.testFlag(EventModifier::control))
        return StatusItemClick::openMenu;
    if (modifiers.testFlag(EventModifier::option))
        return modifiers.testFlag(EventModifier::shift) ? StatusItemClick::toggleCaptureForNextCopy
                                                        : StatusItemClick::toggleCapture;
    return StatusItemClick::togglePopup;
}

} // namespace pastiva::tray
