// md2html: reads Markdown on standard input and writes the HTML fragment on standard output,
// through the core pipeline or, with `--extensions KEYWORDS`, through a pipeline configured from
// those keywords. A small tool for checking the engine by hand; not installed. With
// `--list-extensions` it prints every keyword of the engine as one `--extensions` value (the
// widest pipeline, which the fuzzer runs).

#include <unistd.h>

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "bench/cli/StandardStreams.h"
#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "tests/fuzz/EveryKeyword.h"

namespace {

constexpr std::string_view Usage =
    "usage: md2html [--extensions KEYWORDS] < in.md > out.html\n"
    "       md2html --list-extensions\n";

// Converts `text` and writes its HTML to standard output once the whole conversion succeeded:
// a failure (the depth limit) writes no HTML at all, on the default pipeline's road (which
// renders blocks while later ones are still being parsed) as on any other.
void Convert(std::string_view text, const std::shared_ptr<Zarodor::MarkdownPipeline>& pipeline) {
  StandardStreams::WriteOut(Zarodor::Markdown::ToHtml(text, pipeline));
}

}  // namespace

int main(int argc, char** argv) {
  std::shared_ptr<Zarodor::MarkdownPipeline> pipeline;
  try {
    if (argc == 2 && std::string_view(argv[1]) == "--list-extensions") {
      StandardStreams::WriteOut(ZarodorTests::EveryKeyword() + "\n");
      return 0;
    }
    for (int i = 1; i < argc; i++) {
      const std::string_view argument = argv[i];
      if (argument != "--extensions" || i + 1 >= argc) {
        StandardStreams::WriteError(Usage);
        return 2;
      }
      Zarodor::MarkdownPipelineBuilder builder;
      Zarodor::MarkdownExtensions::Configure(builder, std::string_view(argv[++i]));
      pipeline = builder.Build();
    }
    StandardStreams::Input input;
    input.ReadAll(STDIN_FILENO);
    Convert(input.Text(), pipeline);
  } catch (const std::exception& error) {
    StandardStreams::WriteError(std::string("md2html: ") + error.what() + "\n");
    return 1;
  }
  return 0;
}
