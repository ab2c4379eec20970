#pragma once

#include "platform/EventModifierFlags.h"

#include <QObject>

namespace pastiva {

// The modifier keys held right now, for the views that show shortcut hints.
// Notifies only when the set changes. Main thread only.
class ModifierFlags final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModifierFlags)

public:
    using QObject::QObject;

    EventModifierFlags flags() const { return m_flags; }
    void setFlags(EventModifierFlags flags);

    // A modifier key went down or up: keeps the device-independent part of the
    // flags. Caps Lock and the keypad flag stay, the hints ignore them anyway.
    void modifiersChanged(EventModifierFlags eventFlags);

signals:
    void flagsChanged();

private:
    EventModifierFlags m_flags;
};

} // namespace pastiva
