/*
 * Masks a modifier event to its device-independent bits before comparing, so a change only outside
 * that mask notifies nobody.
 */
#include "core/popup/ModifierFlags.h"

namespace pastiva {

void ModifierFlags::setFlags(EventModifierFlags flags)
{
    if (m_flags == flags)
        return;
    m_flags = flags;
    emit flagsChanged();
}

void ModifierFlags::modifiersChanged(EventModifierFlags eventFlags)
{
    setFlags(EventModifierFlags::fromInt(eventFlags.toInt() & deviceIndependentFlagsMask));
}

} // namespace pastiva
