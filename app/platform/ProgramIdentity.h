#pragma once

#include <string>

namespace pelvar::Platform {

// The executable's file name without its extension ("pelvar" for a normal installation).
std::string ProgramName();

// The version the program was built with, all four components ("1.0.0.0").
std::string ProgramVersion();

}  // namespace pelvar::Platform
