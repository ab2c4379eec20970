#pragma once

namespace pastiva::DesktopModule {

// The clipboard manager and the commands that read the settings file live in
// a module of their own, loaded only for them: the automation commands ask
// the running program over the session bus and need none of the desktop's
// libraries, whose loading would be most of their time. Runs the module's
// entry with the program's arguments and answers the exit status.
int run(int argc, char *argv[]);
// The clipboard manager, as run() runs it, with the session bus connected
// while the module loads: claiming its name there is the manager's first step.
int runManager(int argc, char *argv[]);

} // namespace pastiva::DesktopModule
