/*
 * Makes the shortcuts for a character, words them for display and picks which to show for the
 * modifiers held. The key stays a Qt::Key and becomes a character only in description(), through
 * the mapper passed in.
 */
#include "core/presentation/KeyShortcut.h"

#include "core/presentation/ModifierDescription.h"
#include "platform/KeyCodeMapper.h"

#include <algorithm>

namespace pastiva {

QString KeyShortcut::description(const KeyCodeMapper &mapper) const
{
    if (!key)
        return {};
    const auto qtKey = static_cast<Qt::Key>(*key);
    auto code = mapper.keyCode(qtKey);
    // A key without a code from the first lookup is tried by its QWERTY place.
    if (!code)
        code = mapper.qwertyKeyCode(qtKey);
    const auto character = code ? mapper.asciiCapableCharacter(*code) : QString();
    if (character.isEmpty())
        return {};
    return modifierDescription(modifierFlags) + character.toUpper();
}

KeyShortcuts KeyShortcut::create(const QString &character, bool pasteByDefault)
{
    const auto qtKey = KeyCodeMapper::keyForCharacter(character);
    // A character that has no key still yields three shortcuts, each with an empty description.
    const auto key = qtKey ? std::optional<int>(*qtKey) : std::nullopt;
    const auto third = pasteByDefault ? EventModifierFlags(EventModifier::ctrl) | EventModifier::shift
                                      : EventModifierFlags(EventModifier::alt) | EventModifier::shift;
    return {KeyShortcut{QUuid::createUuid(), key, EventModifier::ctrl},
        KeyShortcut{QUuid::createUuid(), key, EventModifier::alt}, KeyShortcut{QUuid::createUuid(), key, third}};
}

bool KeyShortcut::isVisible(const KeyShortcuts &shortcuts, EventModifierFlags pressed) const
{
    if (shortcuts.size() == 1)
        return true;
    const auto held = comparableModifiers(pressed);
    const auto own = comparableModifiers(modifierFlags);
    if (own != EventModifierFlags(EventModifier::ctrl))
        return held == own;
    if (held == EventModifierFlags())
        return true;
    // Own id is skipped so the Ctrl shortcut can't count as its own rival. Beside Alt and
    // Alt+Shift, holding Shift alone keeps Ctrl shown, while holding Alt hides it.
    const bool another = std::any_of(shortcuts.begin(), shortcuts.end(),
        [&](const KeyShortcut &other) { return other.id != id && comparableModifiers(other.modifierFlags) == held; });
    return !another || held == EventModifierFlags(EventModifier::ctrl);
}

} // namespace pastiva
