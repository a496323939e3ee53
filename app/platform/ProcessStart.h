#pragma once

#include <string>
#include <vector>

namespace pelvar::Platform {

// Starts program, found on PATH, with the given arguments as an argument vector (never through
// a shell command line), and returns at once without waiting for it. Its standard streams are the
// run's where they are a terminal, else /dev/null. Throws std::system_error
// when the program cannot be started (for example when it is not installed).
void StartProcess(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace pelvar::Platform
