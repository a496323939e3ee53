#pragma once

#include <string>
#include <string_view>

namespace pelvar::Platform {

// Each write is flushed at once: the converter mixes lines with unterminated progress text, and
// a process ends without unwinding.
void WriteStandardOutput(std::string_view text);
void WriteStandardError(std::string_view text);

bool StandardInputIsTerminal();

// Reads one line from standard input (without its line end); empty at end of input.
std::string ReadStandardInputLine();

}  // namespace pelvar::Platform
