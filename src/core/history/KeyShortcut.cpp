#include "core/history/KeyShortcut.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

#include <algorithm>

namespace pastiva {

std::optional<int> KeyShortcut::keyFor(const QString &character)
{
    if (character.size() != 1)
        return std::nullopt;
    const QChar c = character.front().toUpper();
    // Qt's keys for printable ASCII are their upper-case code points.
    if (c.unicode() < 0x21 || c.unicode() > 0x7e)
        return std::nullopt;
    return c.unicode();
}

KeyShortcuts KeyShortcut::create(const QString &character, bool pasteByDefault)
{
    const auto key = keyFor(character);
    const auto third = pasteByDefault ? EventModifierFlags(EventModifier::command) | EventModifier::shift
                                      : EventModifierFlags(EventModifier::option) | EventModifier::shift;
    return {KeyShortcut{QUuid::createUuid(), key, EventModifier::command},
        KeyShortcut{QUuid::createUuid(), key, EventModifier::option}, KeyShortcut{QUuid::createUuid(), key, third}};
}

KeyShortcuts KeyShortcut::create(const QString &character)
{
    return create(character, Defaults::shared().value(Keys::pasteByDefault));
}

bool KeyShortcut::isVisible(const KeyShortcuts &shortcuts, EventModifierFlags pressed) const
{
    if (shortcuts.size() == 1)
        return true;
    const auto held = comparableModifiers(pressed);
    const auto own = comparableModifiers(modifierFlags);
    if (own != EventModifierFlags(EventModifier::command))
        return held == own;
    if (held == EventModifierFlags())
        return true;
    // For a set of Command, Option and Option+Shift, holding Option finds another match and hides
    // the Command entry; holding Shift alone finds none, so the Command entry stays.
    const bool another = std::any_of(shortcuts.begin(), shortcuts.end(),
        [&](const KeyShortcut &other) { return other.id != id && comparableModifiers(other.modifierFlags) == held; });
    return !another || held == EventModifierFlags(EventModifier::command);
}

} // namespace pastiva
