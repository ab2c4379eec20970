/*
 * Compares a group of types with the enabled types setting and switches the group in it as one,
 * holding no state but the group.
 */
#include "core/settings/StorageKind.h"

#include "core/settings/Keys.h"

#include <algorithm>

namespace pastiva {

StorageKind::StorageKind(QStringList types)
    : m_types(std::move(types))
{
}

StorageKind::Kept StorageKind::kept(const Defaults &defaults) const
{
    const auto enabled = defaults.value(Keys::enabledPasteboardTypes);
    const auto count
        = std::count_if(m_types.begin(), m_types.end(), [&](const QString &type) { return enabled.contains(type); });
    // The zero test comes first, so a kind without types counts as not kept. With two types, one
    // enabled gives partly.
    return count == 0 ? Kept::none : count == m_types.size() ? Kept::wholly : Kept::partly;
}

Defaults::WriteResult StorageKind::toggle(Defaults &defaults) const
{
    // Decided once, before the set is changed.
    const bool keep = kept(defaults) != Kept::wholly;
    auto enabled = defaults.value(Keys::enabledPasteboardTypes);
    for (const auto &type : m_types) {
        if (keep)
            enabled.insert(type);
        else
            enabled.remove(type);
    }
    return defaults.setValue(Keys::enabledPasteboardTypes, enabled);
}

} // namespace pastiva
