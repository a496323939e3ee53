#pragma once

#include <string_view>

// The console's two writers and the title and help screens. Console lines end with "\n".
namespace pelvar::MyConsole {

// Unless silent: text and a line end on standard output. Always: text at Info level in the log.
void WriteLine(std::string_view text);

// Unless silent: the error prefix, text shortened to 2040 characters and a line end on standard
// error. Always: the whole text at Error level in the log.
void WriteError(std::string_view text);

// Text from outside the program that a line quotes: a file name, or an error that may hold one.
// A terminal gets its C0 controls and DEL as '?' (as ls shows them), so that a name cannot
// drive it; a pipe, a file and the log get it as it is.
struct Quote {
  std::string_view text;
};

// The line text & quote & after, written as the writers above write text.
void WriteLine(std::string_view text, Quote quote, std::string_view after = {});
void WriteError(std::string_view text, Quote quote, std::string_view after = {});

void ShowTitle();

// Reads the settings again and shows the help with the current options.
void ShowHelp();

}  // namespace pelvar::MyConsole
