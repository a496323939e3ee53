// libFuzzer target: any input through Markdown::ToHtml, with the default pipeline and with one
// that also records precise source positions and trivia. Only the depth-limit error is an
// expected outcome (the input nests too deeply); any other exception, crash, sanitizer report or
// hang is a fault.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Markdown.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/Exceptions.h"
#include "engine/helpers/ThrowHelper.h"

namespace {

const std::shared_ptr<Zarodor::MarkdownPipeline>& PositionsPipeline() {
  static const std::shared_ptr<Zarodor::MarkdownPipeline> pipeline = [] {
    Zarodor::MarkdownPipelineBuilder builder;
    builder.PreciseSourceLocation = true;
    builder.TrackTrivia = true;
    return builder.Build();
  }();
  return pipeline;
}

void Convert(std::string_view markdown,
             const std::shared_ptr<Zarodor::MarkdownPipeline>& pipeline) {
  try {
    Zarodor::Markdown::ToHtml(markdown, pipeline);
  } catch (const Zarodor::Helpers::ArgumentException& error) {
    if (error.what() != Zarodor::Helpers::ThrowHelper::DepthLimitMessage) throw;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view markdown(reinterpret_cast<const char*>(data), size);
  Convert(markdown, nullptr);
  Convert(markdown, PositionsPipeline());
  return 0;
}
