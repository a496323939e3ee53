// cmark_stdin: cmark's HTML for standard input with its default options, the cmark baseline of
// bench/cli-compare.sh (the library's public C API only).

#include <cmark.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench/cli/StandardInput.h"

int main() {
  ZarodorBench::StandardInput input;
  if (!input.ReadAll()) {
    std::fputs("cmark_stdin: cannot read standard input\n", stderr);
    return 1;
  }
  char* html = cmark_markdown_to_html(input.Data(), input.Size(), CMARK_OPT_DEFAULT);
  if (html == nullptr) return 1;
  const bool written = ZarodorBench::WriteStandardOutput(html);
  std::free(html);
  return written ? 0 : 1;
}
