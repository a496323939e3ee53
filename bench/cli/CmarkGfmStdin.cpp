// cmark_gfm_stdin: cmark-gfm's HTML for standard input with its table, strikethrough, autolink
// and tasklist extensions, the GitHub-dialect cmark baseline of `bench/cli-compare.sh
// --extensions` (the library's public C API only). A program of its own: cmark and cmark-gfm
// export the same names.

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "bench/cli/StandardStreams.h"

int main() {
  try {
    StandardStreams::Input input;
    input.ReadAll(STDIN_FILENO);
    cmark_gfm_core_extensions_ensure_registered();
    cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
    for (const char* name : {"table", "strikethrough", "autolink", "tasklist"}) {
      cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension(name));
    }
    cmark_parser_feed(parser, input.Text().data(), input.Text().size());
    cmark_node* document = cmark_parser_finish(parser);
    const std::unique_ptr<char, decltype(&std::free)> html(
        cmark_render_html(document, CMARK_OPT_DEFAULT, cmark_parser_get_syntax_extensions(parser)),
        &std::free);
    cmark_node_free(document);
    cmark_parser_free(parser);
    if (html == nullptr) return 1;
    StandardStreams::WriteOut(html.get());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "cmark_gfm_stdin: %s\n", error.what());
    return 1;
  }
  return 0;
}
