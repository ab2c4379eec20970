#include "core/presentation/ModifierDescription.h"

#include <QCoreApplication>

namespace pastiva {

namespace {

// In Qt's own context for key names, where QKeySequence's native texts find
// theirs: a translation names the modifiers as it names the key after them.
QString name(const char *modifier)
{
    return QCoreApplication::translate("QShortcut", modifier) + u'+';
}

} // namespace

QString modifierDescription(EventModifierFlags flags)
{
    QString text;
    if (flags.testFlag(EventModifier::ctrl))
        text += name(QT_TRANSLATE_NOOP("QShortcut", "Ctrl"));
    if (flags.testFlag(EventModifier::alt))
        text += name(QT_TRANSLATE_NOOP("QShortcut", "Alt"));
    if (flags.testFlag(EventModifier::shift))
        text += name(QT_TRANSLATE_NOOP("QShortcut", "Shift"));
    if (flags.testFlag(EventModifier::super))
        text += name(QT_TRANSLATE_NOOP("QShortcut", "Super"));
    return text;
}

} // namespace pastiva
