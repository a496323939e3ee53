#pragma once

#include <exception>
#include <string>

namespace pelvar::Platform {

// An error's full description as this platform can give it: its type and its message
// ("std::filesystem::filesystem_error: ...").
std::string DescribeError(const std::exception& error);

}  // namespace pelvar::Platform
