#pragma once

namespace pastiva::CommandLine {

// Exit statuses of the command line.
inline constexpr int success = 0;
inline constexpr int failure = 1;
inline constexpr int usageError = 2;
inline constexpr int noDisplay = 4;

// Runs the clipboard manager when called without a command, otherwise the
// command named by the first argument.
int run(int argc, char *argv[]);

} // namespace pastiva::CommandLine
