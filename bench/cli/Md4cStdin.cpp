// md4c_stdin: md4c's HTML for standard input in its CommonMark dialect (no flags), the md4c
// baseline of bench/cli-compare.sh (the library's public C API only). The output is gathered in
// one buffer presized to the input's size and a quarter, then written at once.

#include <md4c-html.h>

#include <cstdio>
#include <exception>
#include <string>

#include "bench/cli/StandardStreams.h"

namespace {

void AppendOutput(const MD_CHAR* text, MD_SIZE size, void* userData) {
  static_cast<std::string*>(userData)->append(text, size);
}

}  // namespace

int main() {
  try {
    StandardStreams::Input input;
    input.ReadAll(STDIN_FILENO);
    const std::string_view text = input.Text();
    std::string html;
    html.reserve(text.size() + text.size() / 4);
    if (md_html(text.data(), static_cast<MD_SIZE>(text.size()), AppendOutput, &html, 0, 0) != 0) {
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
