#pragma once

#include <QStringList>

namespace pastiva {

// The pasteboard types the history can keep, in the groups the storage
// settings switch on and off together. `all` is the default of the enabled types.
namespace StorageType {
const QStringList &files();
const QStringList &images();
const QStringList &text();
const QStringList &all();
} // namespace StorageType

} // namespace pastiva
