#pragma once

#include "platform/EventModifierFlags.h"

#include <QString>

namespace pastiva {

// Modifiers as Linux users read them, each followed by "+", in the order
// Ctrl, Alt, Shift, Super ("Ctrl+Shift+"), so that the last character of a
// shortcut's text is always its key.
QString modifierDescription(EventModifierFlags flags);

} // namespace pastiva
