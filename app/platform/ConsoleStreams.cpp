#include "app/platform/ConsoleStreams.h"

#include <unistd.h>

#include <cstdio>

namespace pelvar::Platform {
namespace {

void Write(std::FILE* stream, std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

void WriteStandardOutput(std::string_view text) { Write(stdout, text); }

void WriteStandardError(std::string_view text) { Write(stderr, text); }

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

std::string ReadStandardInputLine() {
  std::string line;
  for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
    line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace pelvar::Platform
