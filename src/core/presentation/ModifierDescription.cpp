#include "core/presentation/ModifierDescription.h"

namespace pastiva {

QString modifierDescription(EventModifierFlags flags)
{
    QString text;
    if (flags.testFlag(EventModifier::ctrl))
        text += QStringLiteral("Ctrl+");
    if (flags.testFlag(EventModifier::alt))
        text += QStringLiteral("Alt+");
    if (flags.testFlag(EventModifier::shift))
        text += QStringLiteral("Shift+");
    if (flags.testFlag(EventModifier::super))
        text += QStringLiteral("Super+");
    return text;
}

} // namespace pastiva
