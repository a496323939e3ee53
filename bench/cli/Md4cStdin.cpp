// md4c_stdin [--github]: md4c's HTML for standard input in its CommonMark dialect (no flags), or
// with --github in its GitHub dialect (MD_DIALECT_GITHUB: tables, strike-through, task lists,
// permissive auto-links), the md4c baseline of bench/cli-compare.sh (the library's public C API
// only). The output is gathered in one buffer presized to the input's size and a quarter, then
// written at once.

#include <md4c-html.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "bench/cli/StandardStreams.h"

namespace {

void AppendOutput(const MD_CHAR* text, MD_SIZE size, void* userData) {
  static_cast<std::string*>(userData)->append(text, size);
}

}  // namespace

int main(int argc, char** argv) {
  unsigned flags = 0;
  if (argc == 2 && std::string_view(argv[1]) == "--github") {
    flags = MD_DIALECT_GITHUB;
  } else if (argc != 1) {
    std::fputs("usage: md4c_stdin [--github]\n", stderr);
    return 2;
  }
  try {
    StandardStreams::Input input;
    input.ReadAll(STDIN_FILENO);
    const std::string_view text = input.Text();
    std::string html;
    html.reserve(text.size() + text.size() / 4);
    if (md_html(text.data(), static_cast<MD_SIZE>(text.size()), AppendOutput, &html, flags, 0) !=
        0) {
      std::fputs("md4c_stdin: conversion failed\n", stderr);
      return 1;
    }
    StandardStreams::WriteOut(html);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "md4c_stdin: %s\n", error.what());
    return 1;
  }
  return 0;
}
