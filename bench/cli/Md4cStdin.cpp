// md4c_stdin: md4c's HTML for standard input in its CommonMark dialect (no flags), the md4c
// baseline of bench/cli-compare.sh (the library's public C API only). The output is gathered in
// one buffer presized to the input's size and a quarter, then written at once.

#include <md4c-html.h>

#include <cstdio>
#include <string>

#include "bench/cli/StandardInput.h"

namespace {

void AppendOutput(const MD_CHAR* text, MD_SIZE size, void* userData) {
  static_cast<std::string*>(userData)->append(text, size);
}

}  // namespace

int main() {
  ZarodorBench::StandardInput input;
  if (!input.ReadAll()) {
    std::fputs("md4c_stdin: cannot read standard input\n", stderr);
    return 1;
  }
  std::string html;
  html.reserve(input.Size() + input.Size() / 4);
  if (md_html(input.Data(), static_cast<MD_SIZE>(input.Size()), AppendOutput, &html, 0, 0) != 0) {
    std::fputs("md4c_stdin: conversion failed\n", stderr);
    return 1;
  }
  return ZarodorBench::WriteStandardOutput(html) ? 0 : 1;
}
