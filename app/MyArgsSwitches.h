#pragma once

#include <string>
#include <vector>

// The command-line switches.
namespace pelvar::MyArgsSwitches {

// Applies every switch among the arguments, in their order; arguments that are no switch are
// left for the file patterns. Help, the open switches and the association end the process.
void ProcessSwitches(const std::vector<std::string>& arguments);

}  // namespace pelvar::MyArgsSwitches
