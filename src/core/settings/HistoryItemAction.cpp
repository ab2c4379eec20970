/*
 * Translates between held modifier keys and what choosing an item does. modifierFlags() gives the
 * one key set for an action under the two settings, and historyItemAction() finds the action by
 * trying those sets in turn, so the mapping is written down once.
 */
#include "core/settings/HistoryItemAction.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

namespace pastiva {

HistoryItemActionSettings HistoryItemActionSettings::current(const Defaults &defaults)
{
    return {defaults.value(Keys::pasteByDefault), defaults.value(Keys::removeFormattingByDefault)};
}

EventModifierFlags modifierFlags(HistoryItemAction action, HistoryItemActionSettings settings)
{
    const auto ctrl = EventModifierFlags(EventModifier::ctrl);
    const auto alt = EventModifierFlags(EventModifier::alt);
    const auto shift = EventModifierFlags(EventModifier::shift);
    // With "paste by default" Ctrl and Alt swap roles; with "remove
    // formatting by default" Shift swaps paste and paste-without-formatting.
    const auto pasteKey = settings.pasteByDefault ? ctrl : alt;
    const auto copyKey = settings.pasteByDefault ? alt : ctrl;
    const auto plain = pasteKey;
    const auto shifted = pasteKey | shift;

    switch (action) {
    case HistoryItemAction::none:
        return {};
    case HistoryItemAction::copy:
        return copyKey;
    case HistoryItemAction::paste:
        // With pasteByDefault off and removeFormattingByDefault on, paste is Alt+Shift and
        // pasteWithoutFormatting is Alt alone.
        return settings.removeFormattingByDefault ? shifted : plain;
    case HistoryItemAction::pasteWithoutFormatting:
        return settings.removeFormattingByDefault ? plain : shifted;
    }
    return {};
}

HistoryItemAction historyItemAction(EventModifierFlags held, HistoryItemActionSettings settings)
{
    const auto flags = comparableModifiers(held);
    // The action none has the empty set too, so holding nothing answers none before the search.
    if (flags == EventModifierFlags())
        return HistoryItemAction::none;
    // The three sets differ under every combination of the settings, so the order of trial does
    // not matter.
    for (auto action : {HistoryItemAction::copy, HistoryItemAction::paste, HistoryItemAction::pasteWithoutFormatting}) {
        if (modifierFlags(action, settings) == flags)
            return action;
    }
    return HistoryItemAction::none;
}

} // namespace pastiva
