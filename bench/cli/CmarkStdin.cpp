// cmark_stdin: cmark's HTML for standard input with its default options, the cmark baseline of
// bench/cli-compare.sh (the library's public C API only).

#include <cmark.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>

#include "bench/cli/StandardStreams.h"

int main() {
  try {
    StandardStreams::Input input;
    input.ReadAll(STDIN_FILENO);
    const std::unique_ptr<char, decltype(&std::free)> html(
        cmark_markdown_to_html(input.Text().data(), input.Text().size(), CMARK_OPT_DEFAULT),
        &std::free);
    if (html == nullptr) return 1;
    StandardStreams::WriteOut(html.get());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "cmark_stdin: %s\n", error.what());
    return 1;
  }
  return 0;
}
