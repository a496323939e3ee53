// md2html: reads Markdown on standard input and writes the HTML fragment on standard output,
// through the core pipeline or, with `--extensions KEYWORDS`, through a pipeline configured from
// those keywords. A small tool for checking the engine by hand; not installed.

#include <cstdio>
#include <exception>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"

namespace {

constexpr std::string_view Usage = "usage: md2html [--extensions KEYWORDS] < in.md > out.html\n";

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::shared_ptr<Zarodor::MarkdownPipeline> pipeline;
  try {
    for (int i = 1; i < argc; i++) {
      const std::string_view argument = argv[i];
      if (argument != "--extensions" || i + 1 >= argc) {
        std::cerr << Usage;
        return 2;
      }
      Zarodor::MarkdownPipelineBuilder builder;
      Zarodor::MarkdownExtensions::Configure(builder, std::string_view(argv[++i]));
      pipeline = builder.Build();
    }
    const std::string markdown((std::istreambuf_iterator<char>(std::cin)),
                               std::istreambuf_iterator<char>());
    const std::string html = Zarodor::Markdown::ToHtml(markdown, pipeline);
    std::fwrite(html.data(), 1, html.size(), stdout);
  } catch (const std::exception& error) {
    std::cerr << "md2html: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
