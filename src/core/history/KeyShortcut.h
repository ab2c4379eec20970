#pragma once

#include "platform/EventModifierFlags.h"

#include <QList>
#include <QUuid>

#include <optional>

namespace pastiva {

// One key plus modifiers shown beside an item or a footer action.
struct KeyShortcut {
    QUuid id = QUuid::createUuid();
    std::optional<int> key; // a Qt::Key, independent of the keyboard layout
    EventModifierFlags modifierFlags = EventModifier::command;
};

using KeyShortcuts = QList<KeyShortcut>;

} // namespace pastiva
