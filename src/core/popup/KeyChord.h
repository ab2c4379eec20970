#pragma once

#include "core/popup/KeyEvent.h"
#include "platform/EventModifierFlags.h"

#include <Qt>

#include <optional>

namespace pastiva {

class Defaults;
class KeyCodeMapper;

// The popup's key commands. A press that is none of them is typing, with or
// without a modifier that may still pick an item by its shortcut.
enum class KeyChord {
    runClear,
    runClearAll,
    emptySearch,
    deleteSelected,
    eraseSearchCharacter,
    eraseSearchWord,
    otherWithModifier,
    stepDown,
    jumpToEnd,
    stepUp,
    jumpToStart,
    showSettings,
    togglePinOfSelected,
    chooseSelected,
    dismiss,
    otherPlain,
};

// The command of `key` pressed with `flags`. The "delete" and "pin" shortcuts
// recorded in the settings take part; they are read on every call, so a newly
// recorded one counts from the next press.
KeyChord keyChord(Qt::Key key, EventModifierFlags flags, const Defaults &defaults, const KeyCodeMapper &mapper);
// The command of a whole key press; no event is plain typing. Under a layout
// that reads Ctrl shortcuts by their QWERTY position, a press with Ctrl is
// classified by the key at that position.
KeyChord keyChord(const std::optional<KeyEvent> &event, const Defaults &defaults, const KeyCodeMapper &mapper);

namespace KeyChordValues {

// The recorded shortcuts: the key of the stored keycode on the current layout
// (none when nothing is stored or the keycode types no key), and its modifiers.
std::optional<Qt::Key> deleteKey(const Defaults &defaults, const KeyCodeMapper &mapper);
std::optional<EventModifierFlags> deleteModifiers(const Defaults &defaults);
std::optional<Qt::Key> pinKey(const Defaults &defaults, const KeyCodeMapper &mapper);
std::optional<EventModifierFlags> pinModifiers(const Defaults &defaults);

} // namespace KeyChordValues

} // namespace pastiva
