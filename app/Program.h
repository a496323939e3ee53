#pragma once

#include <string>
#include <vector>

namespace pelvar::Program {

// The converter's entry: arguments without the program path. Every way out ends the process.
[[noreturn]] void Main(const std::vector<std::string>& arguments);

// Flushes the console and the log, runs the process-exit handlers and ends the process with
// exitCode (-1 reaches the shell as 255). No code of the caller runs after it.
[[noreturn]] void EndProcess(int exitCode);

}  // namespace pelvar::Program
