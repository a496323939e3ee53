// md2html: reads Markdown on standard input and writes the HTML fragment on standard output,
// through the core pipeline or, with `--extensions KEYWORDS`, through a pipeline configured from
// those keywords. A small tool for checking the engine by hand; not installed. With
// `--list-extensions` it prints every keyword of the engine as one `--extensions` value (the
// widest pipeline, which the fuzzer runs).

#include <sys/stat.h>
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
#include "engine/helpers/TextWriter.h"
#include "engine/parsers/MarkdownParser.h"
#include "tests/fuzz/EveryKeyword.h"

namespace {

constexpr std::string_view Usage =
    "usage: md2html [--extensions KEYWORDS] < in.md > out.html\n"
    "       md2html --list-extensions\n";

// Standard output as the engine's writer: the engine hands it large pieces, each written at once.
class StandardOutput final : public Zarodor::Helpers::TextWriter {
 public:
  void Write(char value) override { StandardStreams::WriteOut(std::string_view(&value, 1)); }
  void Write(std::string_view value) override { StandardStreams::WriteOut(value); }
};

// Whether a conversion with `pipeline` hands its page on in pieces as it goes (the streaming
// road); any other keeps the page whole until it is done.
bool WritesInPieces(const std::shared_ptr<Zarodor::MarkdownPipeline>& pipeline) {
  const Zarodor::MarkdownPipeline& used =
      pipeline != nullptr ? *pipeline : *Zarodor::Markdown::DefaultPipeline();
  return used.MayRenderInStages() && Zarodor::Parsers::MarkdownParser::MayStream(used);
}

// Converts `text` and writes its HTML to standard output. A failure (the depth limit) leaves no
// HTML at all: where standard output can be cut back (a file, or nothing at all) and the page
// goes out in pieces as it is written, a failure cuts the file back to where it began; anywhere
// else (a pipe, a terminal) the page goes out once the whole conversion succeeded.
void Convert(std::string_view text, const std::shared_ptr<Zarodor::MarkdownPipeline>& pipeline) {
  const off_t start = lseek(STDOUT_FILENO, 0, SEEK_CUR);
  if (start < 0 || !WritesInPieces(pipeline)) {
    StandardStreams::WriteOut(Zarodor::Markdown::ToHtml(text, pipeline));
    return;
  }
  StandardOutput out;
  try {
    Zarodor::Markdown::WriteHtml(text, out, pipeline);
  } catch (...) {
    struct stat status {};
    if (fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
      // Nothing more can be done about a file that cannot be cut: the error is reported anyway.
      [[maybe_unused]] const int cut = ftruncate(STDOUT_FILENO, start);
      lseek(STDOUT_FILENO, start, SEEK_SET);
    }
    throw;
  }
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
