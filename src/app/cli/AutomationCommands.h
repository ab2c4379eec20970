#pragma once

#include <QStringList>

namespace pastiva {

// The automation actions on the command line, one handler each, calling the
// running program. Each answers the exit status.
namespace ListCommand {
int run(const QStringList &arguments); // [--json]
}
namespace GetCommand {
int run(const QStringList &arguments); // [--selected | NUMBER]
}
namespace SelectCommand {
int run(const QStringList &arguments); // NUMBER
}
namespace DeleteCommand {
int run(const QStringList &arguments); // NUMBER
}
namespace ClearCommand {
int run(const QStringList &arguments); // [--yes]
}
namespace PauseCommand {
int run(const QStringList &arguments); // [MINUTES]
}
namespace ResumeCommand {
int run(const QStringList &arguments);
}

} // namespace pastiva
