/*
 * Turns the modifiers held at a left click into one action, testing Super before Alt, so Super+Alt
 * opens the menu; Shift counts only with Alt.
 */
#include "app/tray/StatusItemClick.h"

namespace pastiva::tray {

StatusItemClick statusItemClick(EventModifierFlags modifiers)
{
    if (modifiers.testFlag(EventModifier::super))
        return StatusItemClick::openMenu;
    if (modifiers.testFlag(EventModifier::alt))
        return modifiers.testFlag(EventModifier::shift) ? StatusItemClick::toggleCaptureForNextCopy
                                                        : StatusItemClick::toggleCapture;
    return StatusItemClick::togglePopup;
}

} // namespace pastiva::tray
