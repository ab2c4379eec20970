/*
 * Builds each group of pasteboard types on its first call and returns a reference to that one list
 * from then on.
 */
#include "core/settings/StorageType.h"

#include "platform/PasteboardType.h"

namespace pastiva::StorageType {

const QStringList &files()
{
    static const QStringList types{PasteboardType::fileURL()};
    return types;
}

const QStringList &images()
{
    static const QStringList types{PasteboardType::png(), PasteboardType::tiff()};
    return types;
}

const QStringList &text()
{
    static const QStringList types{PasteboardType::html(), PasteboardType::rtf(), PasteboardType::string()};
    return types;
}

const QStringList &all()
{
    // Calling the functions builds the groups first if need be, whichever is asked for first.
    static const QStringList types = files() + images() + text();
    return types;
}

} // namespace pastiva::StorageType
