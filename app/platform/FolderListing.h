#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelvar::Platform {

// Whether a file name matches a wildcard pattern as on Windows: '*' stands for any run of
// characters (none too), '?' for exactly one character, "*.*" for every name (with or without
// a point), and letters match without regard to case. Characters are code points.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

// The names of the files (not folders; a link counts as what it points to) directly inside
// folder that match pattern, sorted by name without regard to case, as the Windows file system
// lists them. A folder that does not exist or cannot be read has no files.
std::vector<std::string> ListMatchingFiles(const std::string& folder, std::string_view pattern);

}  // namespace pelvar::Platform
