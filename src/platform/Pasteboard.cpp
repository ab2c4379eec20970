/*
 * Lists and finds types by walking the entries in offered order; an entry without data counts too.
 */
#include "platform/Pasteboard.h"

namespace pastiva {

QStringList PasteboardItem::types() const
{
    QStringList types;
    types.reserve(entries.size());
    for (const auto &entry : entries)
        types << entry.type;
    return types;
}

// The first match wins; the pointer leads into entries and may dangle once that list changes.
const PasteboardEntry *PasteboardItem::entry(const QString &type) const
{
    for (const auto &e : entries) {
        if (e.type == type)
            return &e;
    }
    return nullptr;
}

QStringList PasteboardSnapshot::types() const
{
    QStringList all;
    for (const auto &item : items) {
        for (const auto &entry : item.entries) {
            if (!all.contains(entry.type))
                all << entry.type;
        }
    }
    return all;
}

} // namespace pastiva
