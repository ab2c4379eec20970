#pragma once

#include <QString>

namespace pastiva::SiblingModule {

// The path of `file` in the folder of the module this code is linked into
// (the program's desktop module).
QString path(const char *file);

// A function exported by a module in that folder, loaded on first use and
// never unloaded. Null, with the reason in `error`, when it cannot be had.
void *function(const char *file, const char *name, QString *error);

} // namespace pastiva::SiblingModule
