#pragma once

#include <string>
#include <string_view>

namespace pelvar::Platform {

// Opens /dev/null on each of the standard descriptors 0 to 2 that is closed, so that no file the
// program opens later takes the place of a console stream. Call it before anything else.
void OpenClosedStandardStreams();

// A reader that goes away (`pelvar ... | head`) must not end the run: SIGPIPE is ignored, and a
// console write that fails is dropped.
void IgnoreBrokenPipes();

// Each write is flushed at once: the converter mixes lines with unterminated progress text, and
// a process ends without unwinding. A failed write is not reported.
void WriteStandardOutput(std::string_view text);
void WriteStandardError(std::string_view text);

bool StandardInputIsTerminal();
bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

// Reads one line from standard input (without its line end); empty at end of input.
std::string ReadStandardInputLine();

}  // namespace pelvar::Platform
