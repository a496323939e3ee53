#pragma once

// Pipelines and renderings shared by the unit tests of the extension families.

#include <memory>
#include <string>
#include <string_view>

#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/syntax/MarkdownDocument.h"

namespace ZarodorTests {

/// The pipeline of the `Configure` keywords.
inline std::shared_ptr<Zarodor::MarkdownPipeline> PipelineFor(std::string_view keywords,
                                                              bool preciseSourceLocation = false) {
  Zarodor::MarkdownPipelineBuilder builder;
  builder.PreciseSourceLocation = preciseSourceLocation;
  Zarodor::MarkdownExtensions::Configure(builder, keywords);
  return builder.Build();
}

/// `markdown` written by an HTML renderer of `pipeline` with block and inline tags off.
inline std::string RenderWithoutTags(const std::shared_ptr<Zarodor::MarkdownPipeline>& pipeline,
                                     std::string_view markdown) {
  auto document = Zarodor::Parsers::MarkdownParser::Parse(markdown, pipeline);
  Zarodor::Helpers::FastStringWriter writer;
  Zarodor::Renderers::HtmlRenderer renderer(&writer);
  pipeline->Setup(&renderer);
  renderer.EnableHtmlForBlock = false;
  renderer.EnableHtmlForInline = false;
  renderer.Render(*document);
  return writer.ToString();
}

}  // namespace ZarodorTests
