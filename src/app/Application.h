#pragma once

namespace pastiva::Application {

// Starts the clipboard manager on the X display and runs it until it is told
// to quit. Answers the process's exit status.
int run(int argc, char *argv[]);

} // namespace pastiva::Application
