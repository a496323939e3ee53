#pragma once

#include <string>
#include <string_view>
#include <vector>

// The converter's way to the system's shell: file patterns, opening files, its own executable.
namespace pelvar::MyShell {

// The files the arguments name, argument by argument: an argument without wildcards that is a
// file names that file as written; otherwise environment variables written %NAME% are
// replaced, then the file-name part is matched as a wildcard pattern (Windows rules, without
// regard to case) against the files directly inside the folder part (the current folder when
// there is none), in name order. Nothing is removed: a file named twice comes twice. A folder
// that does not exist, or a root with no name after it, names no file.
std::vector<std::string> ExpandFilePaths(const std::vector<std::string>& arguments);

// Opens a file or web address with the desktop's default program (xdg-open here), without
// waiting for it. Throws std::system_error when that program cannot be started.
void ShellOpen(const std::string& path);

// The running executable's full path.
std::string GetExePath();

// %NAME% replaced by the variable's value wherever NAME is set; the rest is left as it is.
std::string ExpandEnvironmentVariables(std::string_view text);

}  // namespace pelvar::MyShell
