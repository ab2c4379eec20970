/*
 * Builds the model's KeyEvent from Qt's key data: the mapper's key for the scan code comes first,
 * Qt's own key is the fallback, and the modifiers are translated one by one.
 */
#include "core/popup/KeyTranslation.h"

#include "platform/KeyCodeMapper.h"

#include <QChar>
#include <QKeyEvent>

namespace pastiva {

namespace {

// Qt's key for a key press, letters upper case (Qt gives non-Latin letters as
// typed); none for Qt's "unknown key".
std::optional<Qt::Key> qtKeyIdentity(int qtKey)
{
    if (qtKey == 0 || qtKey == Qt::Key_unknown)
        return std::nullopt;
    const auto codePoint = static_cast<char32_t>(qtKey);
    // Only code points can be letters: Cyrillic U+0444 becomes U+0424, while named keys such as
    // Key_Escape lie above the Unicode range and pass unchanged.
    if (codePoint <= QChar::LastValidCodePoint && QChar::isLetter(codePoint))
        return static_cast<Qt::Key>(QChar::toUpper(codePoint));
    return static_cast<Qt::Key>(qtKey);
}

} // namespace

EventModifierFlags eventModifierFlags(Qt::KeyboardModifiers modifiers)
{
    static constexpr std::pair<Qt::KeyboardModifier, EventModifier> mapping[] = {
        {Qt::ShiftModifier, EventModifier::shift},
        {Qt::ControlModifier, EventModifier::ctrl},
        {Qt::AltModifier, EventModifier::alt},
        {Qt::MetaModifier, EventModifier::super},
        {Qt::KeypadModifier, EventModifier::numericPad},
    };
    EventModifierFlags flags;
    // Modifiers outside the table, such as Qt's group switch, are dropped.
    for (const auto &[qt, model] : mapping)
        flags.setFlag(model, modifiers.testFlag(qt));
    return flags;
}

KeyEvent keyEvent(int qtKey, quint32 nativeScanCode, Qt::KeyboardModifiers modifiers, const KeyCodeMapper &mapper)
{
    // Zero is a possible scan code for synthetic events, so the keycode alone cannot be relied on
    // to name a key.
    auto key = mapper.key(nativeScanCode);
    if (!key)
        key = qtKeyIdentity(qtKey);
    return {key, nativeScanCode, eventModifierFlags(modifiers)};
}

KeyEvent keyEvent(const QKeyEvent &event, const KeyCodeMapper &mapper)
{
    return keyEvent(event.key(), event.nativeScanCode(), event.modifiers(), mapper);
}

} // namespace pastiva
