#pragma once

#include "platform/EventModifierFlags.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace pastiva {

class KeyCodeMapper;

struct KeyShortcut;
using KeyShortcuts = QList<KeyShortcut>;

// One key plus modifiers shown beside an item or a footer action.
struct KeyShortcut {
    QUuid id = QUuid::createUuid();
    std::optional<int> key; // a Qt::Key, independent of the keyboard layout
    EventModifierFlags modifierFlags = EventModifier::ctrl;

    // The three shortcuts of a pin letter or a position number: Ctrl, Alt,
    // and Alt+Shift (Ctrl+Shift when pasting by default).
    static KeyShortcuts create(const QString &character, bool pasteByDefault);

    // The text shown in rows: the modifiers, then the character the key types
    // on the current (Latin) layout, upper case; empty when it types none.
    QString description(const KeyCodeMapper &mapper) const;

    // Whether this shortcut of `shortcuts` is shown while `pressed` is held:
    // a lone one always; otherwise the one whose modifiers are held, and the
    // Ctrl one when no other shortcut matches what is held.
    bool isVisible(const KeyShortcuts &shortcuts, EventModifierFlags pressed) const;
};

} // namespace pastiva
