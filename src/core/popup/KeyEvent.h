#pragma once

#include "platform/EventModifierFlags.h"

#include <Qt>

#include <optional>

namespace pastiva {

// A key press as the model sees it: the key it names on the current layout
// (none for keys the mapper does not know), its X11 keycode and the modifiers
// held, in the system's raw flag values.
struct KeyEvent {
    std::optional<Qt::Key> key;
    unsigned int keyCode = 0;
    EventModifierFlags modifierFlags;
};

} // namespace pastiva
