#include "core/presentation/ModifierDescription.h"

namespace pastiva {

QString modifierDescription(EventModifierFlags flags)
{
    QString text;
    if (flags.testFlag(EventModifier::command))
        text += QStringLiteral("Ctrl+");
    if (flags.testFlag(EventModifier::option))
        text += QStringLiteral("Alt+");
    if (flags.testFlag(EventModifier::shift))
        text += QStringLiteral("Shift+");
    if (flags.testFlag(EventModifier::control))
        text += QStringLiteral("Super+");
    return text;
}

} // namespace pastiva
