#pragma once

#include <string>
#include <vector>

// The command-line switches.
namespace pelvar::MyArgsSwitches {

// Applies every switch among the arguments, in their order. Help, the open switches and the
// association end the process. Returns the arguments to try as file patterns: every one,
// switches too, but the style sheet that follows "--css", which is the switch's value.
std::vector<std::string> ProcessSwitches(const std::vector<std::string>& arguments);

}  // namespace pelvar::MyArgsSwitches
