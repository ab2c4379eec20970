/*
 * Classifies a press with a chain of small matchers, each returning none to pass it on, so the
 * first match wins. The event overload settles which key counts and hands it to the key overload,
 * which puts the modifiers through comparableModifiers once; the matchers then compare whole flag
 * sets. No state is kept between presses.
 */
#include "core/popup/KeyChord.h"

#include "core/clipboard/KeyboardLayout.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "platform/KeyCodeMapper.h"

namespace pastiva {

namespace {

constexpr EventModifierFlags none;
constexpr EventModifierFlags shift{EventModifier::shift};
constexpr EventModifierFlags super{EventModifier::super};
constexpr EventModifierFlags alt{EventModifier::alt};
constexpr EventModifierFlags ctrl{EventModifier::ctrl};

struct RecordedShortcut {
    std::optional<Qt::Key> key;
    std::optional<EventModifierFlags> modifiers;

    // An empty key never equals a pressed one, so a shortcut that is not recorded, or whose
    // keycode maps to no key, matches nothing. The stored modifiers go through comparableModifiers
    // because the caller's flags already have.
    bool matches(Qt::Key pressed, EventModifierFlags flags) const
    {
        return key == pressed && modifiers && comparableModifiers(*modifiers) == flags;
    }
};

RecordedShortcut recorded(const Key<OptionalShortcut> &name, const Defaults &defaults, const KeyCodeMapper &mapper)
{
    const auto shortcut = defaults.value(name);
    if (!shortcut)
        return {};
    return {mapper.key(shortcut->keyCode), shortcut->modifiers};
}

std::optional<EventModifierFlags> recordedModifiers(const Key<OptionalShortcut> &name, const Defaults &defaults)
{
    const auto shortcut = defaults.value(name);
    return shortcut ? std::optional(shortcut->modifiers) : std::nullopt;
}

// The steps before the recorded "delete" shortcut: they cannot be recorded away.
std::optional<KeyChord> searchAndClearChord(Qt::Key key, EventModifierFlags flags)
{
    if (key == Qt::Key_U && flags == super)
        return KeyChord::emptySearch;
    // Equality rather than a flag test: Ctrl+Alt+Shift+Backspace has to fail here to reach the
    // clear-all check below, and Ctrl+Backspace matches neither.
    if (key == Qt::Key_Backspace && flags == (ctrl | alt))
        return KeyChord::runClear;
    if (key == Qt::Key_Backspace && flags == (ctrl | alt | shift))
        return KeyChord::runClearAll;
    return std::nullopt;
}

bool containsCommandOrOption(EventModifierFlags flags)
{
    return flags.testAnyFlags(ctrl | alt);
}

std::optional<KeyChord> navigationChord(Qt::Key key, EventModifierFlags flags)
{
    // Shift is tolerated for the arrow keys only, so Shift+Down still moves by one item while
    // Shift+PageDown matches nothing.
    const bool bare = flags == none || flags == shift;
    switch (key) {
    case Qt::Key_H:
        return flags == super ? std::optional(KeyChord::eraseSearchCharacter) : std::nullopt;
    case Qt::Key_W:
        return flags == super ? std::optional(KeyChord::eraseSearchWord) : std::nullopt;
    case Qt::Key_N:
    case Qt::Key_P: {
        const bool down = key == Qt::Key_N;
        // Super+Shift+N steps just like Super+N, and Super+Alt+N jumps. All three modifiers
        // together match neither test, so the press goes on to the pin and action checks.
        if (flags == super || flags == (super | shift))
            return down ? KeyChord::stepDown : KeyChord::stepUp;
        if (flags == (super | alt))
            return down ? KeyChord::jumpToEnd : KeyChord::jumpToStart;
        return std::nullopt;
    }
    case Qt::Key_J:
        return flags == super ? std::optional(KeyChord::stepDown) : std::nullopt;
    case Qt::Key_K:
        return flags == super ? std::optional(KeyChord::stepUp) : std::nullopt;
    case Qt::Key_Down:
        if (bare)
            return KeyChord::stepDown;
        // One of Ctrl or Alt among the flags is enough here, unlike the exact tests for the
        // letters: Ctrl+Shift+Down jumps to the end, while Super+Down matches nothing.
        return containsCommandOrOption(flags) ? std::optional(KeyChord::jumpToEnd) : std::nullopt;
    case Qt::Key_Up:
        if (bare)
            return KeyChord::stepUp;
        return containsCommandOrOption(flags) ? std::optional(KeyChord::jumpToStart) : std::nullopt;
    case Qt::Key_PageDown:
        return flags == none ? std::optional(KeyChord::jumpToEnd) : std::nullopt;
    case Qt::Key_PageUp:
        return flags == none ? std::optional(KeyChord::jumpToStart) : std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<KeyChord> actionChord(Qt::Key key, EventModifierFlags flags)
{
    if (key == Qt::Key_Comma && flags == ctrl)
        return KeyChord::showSettings;
    // The modifiers are deliberately not tested: Alt+Return is also a choice, and KeyHandlingView
    // passes the modifiers on with it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return KeyChord::chooseSelected;
    if (key == Qt::Key_Escape)
        return KeyChord::dismiss;
    return std::nullopt;
}

} // namespace

KeyChord keyChord(Qt::Key key, EventModifierFlags flags, const Defaults &defaults, const KeyCodeMapper &mapper)
{
    // Has to happen before the first matcher, because they test for equality: one extra bit would
    // make a check such as flags == super fail.
    flags = comparableModifiers(flags);
    // The order decides between overlapping chords: a recorded "delete" beats
    // every fixed chord after the search and clear ones, a recorded "pin" only
    // the settings, choose and dismiss chords.
    if (const auto chord = searchAndClearChord(key, flags))
        return *chord;
    if (recorded(Keys::deleteShortcut, defaults, mapper).matches(key, flags))
        return KeyChord::deleteSelected;
    if (const auto chord = navigationChord(key, flags))
        return *chord;
    if (recorded(Keys::pinShortcut, defaults, mapper).matches(key, flags))
        return KeyChord::togglePinOfSelected;
    if (const auto chord = actionChord(key, flags))
        return *chord;
    // Shift alone still counts as plain typing. If no shortcut is recorded for them, Shift+A ends
    // as otherPlain and Alt+1 as otherWithModifier.
    return flags.testAnyFlags(super | alt | ctrl) ? KeyChord::otherWithModifier : KeyChord::otherPlain;
}

KeyChord keyChord(const std::optional<KeyEvent> &event, const Defaults &defaults, const KeyCodeMapper &mapper)
{
    if (!event)
        return KeyChord::otherPlain;
    // The short circuit means the layout is looked up only while Ctrl is held; other presses keep
    // the key they came with.
    const bool byPosition
        = event->modifierFlags.testFlag(EventModifier::ctrl) && KeyboardLayout::current(mapper).ctrlSwitchesToQWERTY;
    const auto key = byPosition ? mapper.qwertyKey(event->keyCode) : event->key;
    // Either source may name no key. The press is then no command, but KeyHandlingView still tries
    // its keycode against the item shortcuts.
    if (!key)
        return KeyChord::otherPlain;
    return keyChord(*key, event->modifierFlags, defaults, mapper);
}

namespace KeyChordValues {

std::optional<Qt::Key> deleteKey(const Defaults &defaults, const KeyCodeMapper &mapper)
{
    return recorded(Keys::deleteShortcut, defaults, mapper).key;
}

std::optional<EventModifierFlags> deleteModifiers(const Defaults &defaults)
{
    return recordedModifiers(Keys::deleteShortcut, defaults);
}

std::optional<Qt::Key> pinKey(const Defaults &defaults, const KeyCodeMapper &mapper)
{
    return recorded(Keys::pinShortcut, defaults, mapper).key;
}

std::optional<EventModifierFlags> pinModifiers(const Defaults &defaults)
{
    return recordedModifiers(Keys::pinShortcut, defaults);
}

} // namespace KeyChordValues

} // namespace pastiva
