#pragma once

#include "platform/EventModifierFlags.h"

namespace pastiva {

class Defaults;

// What choosing an item does, derived from the modifiers held while choosing
// it and from the "paste by default" (P) and "remove formatting by default"
// (R) settings. Never stored.
enum class HistoryItemAction { none, copy, paste, pasteWithoutFormatting };

struct HistoryItemActionSettings {
    bool pasteByDefault = false;
    bool removeFormattingByDefault = false;

    static HistoryItemActionSettings current(const Defaults &defaults);
};

EventModifierFlags modifierFlags(HistoryItemAction action, HistoryItemActionSettings settings);

// The inverse of modifierFlags: the held set must equal one action's set in the
// current settings exactly; anything else is `none`.
HistoryItemAction historyItemAction(EventModifierFlags held, HistoryItemActionSettings settings);

} // namespace pastiva
