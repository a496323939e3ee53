#pragma once

#include <string>

namespace pelvar::Platform {

// The name the program was built under ("pelvar"), whatever the executable is called now.
std::string ProgramName();

// The version the program was built with, all four components ("1.0.0.0").
std::string ProgramVersion();

// The running executable's full path as the kernel reports it; empty when it cannot be read.
std::string ExecutablePath();

// The file the program's own code was loaded from, as the dynamic loader reports it; may be
// empty.
std::string CodeModulePath();

}  // namespace pelvar::Platform
