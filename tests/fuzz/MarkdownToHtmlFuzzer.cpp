// libFuzzer target: any input through Markdown::ToHtml, with the default pipeline, with one that
// also records precise source positions and trivia, with the converter's pipeline, and, when
// FUZZ_EXTENSIONS names keywords (the `Configure` syntax, e.g. "pipetables+footnotes"), with the
// pipeline those keywords make. The default and the keywords' pipelines render in stages where
// they may: that output must equal the whole document's rendering.
// Only the depth-limit error is an expected outcome (the input nests too deeply); any other
// exception, crash, sanitizer report or hang is a fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/MarkdownConverter.h"
#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/Exceptions.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/syntax/MarkdownDocument.h"

namespace {

using Zarodor::MarkdownPipeline;

const std::shared_ptr<MarkdownPipeline>& PositionsPipeline() {
  static const std::shared_ptr<MarkdownPipeline> pipeline = [] {
    Zarodor::MarkdownPipelineBuilder builder;
    builder.PreciseSourceLocation = true;
    builder.TrackTrivia = true;
    return builder.Build();
  }();
  return pipeline;
}

/// The converter's pipeline, made by the converter's own recipe.
const std::shared_ptr<MarkdownPipeline>& ConverterPipeline() {
  static const std::shared_ptr<MarkdownPipeline> pipeline =
      pelvar::MarkdownConverter::BuildPipeline();
  return pipeline;
}

/// The pipeline of the keywords in FUZZ_EXTENSIONS, or null when it is unset or empty.
const std::shared_ptr<MarkdownPipeline>& KeywordPipeline() {
  static const std::shared_ptr<MarkdownPipeline> pipeline =
      []() -> std::shared_ptr<MarkdownPipeline> {
    const char* keywords = std::getenv("FUZZ_EXTENSIONS");
    if (keywords == nullptr || *keywords == '\0') return nullptr;
    Zarodor::MarkdownPipelineBuilder builder;
    Zarodor::MarkdownExtensions::Configure(builder, std::string_view(keywords));
    return builder.Build();
  }();
  return pipeline;
}

/// The HTML of one conversion, or nothing when the input nests too deeply.
template <class Conversion>
std::optional<std::string> HtmlOf(const Conversion& convert) {
  try {
    return convert();
  } catch (const Zarodor::Helpers::ArgumentException& error) {
    if (error.what() != Zarodor::Helpers::ThrowHelper::DepthLimitMessage) throw;
  }
  return std::nullopt;
}

void Convert(std::string_view markdown, const std::shared_ptr<MarkdownPipeline>& pipeline) {
  HtmlOf([&] { return Zarodor::Markdown::ToHtml(markdown, pipeline); });
}

/// A pipeline's text form renders the top-level blocks as soon as their inlines are parsed
/// (where the pipeline allows it): it must write what rendering the whole parsed document writes.
void ConvertInStagesAndWhole(std::string_view markdown,
                             const std::shared_ptr<MarkdownPipeline>& pipeline = nullptr) {
  const std::optional<std::string> staged =
      HtmlOf([&] { return Zarodor::Markdown::ToHtml(markdown, pipeline); });
  const std::optional<std::string> whole = HtmlOf([&] {
    return Zarodor::Markdown::ToHtml(*Zarodor::Parsers::MarkdownParser::Parse(markdown, pipeline),
                                     pipeline);
  });
  if (staged != whole) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view markdown(reinterpret_cast<const char*>(data), size);
  ConvertInStagesAndWhole(markdown);
  Convert(markdown, PositionsPipeline());
  Convert(markdown, ConverterPipeline());
  if (KeywordPipeline() != nullptr) ConvertInStagesAndWhole(markdown, KeywordPipeline());
  return 0;
}
