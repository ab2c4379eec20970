#pragma once

#include <QStringList>

namespace pastiva::DefaultsCommand {

// `pastiva defaults read [KEY] | write KEY VALUE | delete KEY`, on the user's
// settings file, so that outside tools can switch capture off and on.
int run(const QStringList &arguments);

} // namespace pastiva::DefaultsCommand
