#include "engine/Markdown.h"

#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor {

const std::shared_ptr<MarkdownPipeline>& Markdown::DefaultPipeline() {
  static const std::shared_ptr<MarkdownPipeline> pipeline = [] {
    MarkdownPipelineBuilder builder;
    return builder.Build();
  }();
  return pipeline;
}

std::shared_ptr<MarkdownPipeline> Markdown::GetPipeline(
    const std::shared_ptr<MarkdownPipeline>& pipeline, std::string_view markdown) {
  if (pipeline == nullptr) return DefaultPipeline();
  if (pipeline->SelfPipeline != nullptr) {
    return pipeline->SelfPipeline->CreatePipelineFromInput(markdown);
  }
  return pipeline;
}

std::string Markdown::ToHtml(std::string_view markdown,
                             const std::shared_ptr<MarkdownPipeline>& pipeline,
                             MarkdownParserContext* context) {
  const std::shared_ptr<MarkdownPipeline> used = GetPipeline(pipeline, markdown);
  const std::unique_ptr<Syntax::MarkdownDocument> document =
      Parsers::MarkdownParser::Parse(markdown, used, context);
  return ToHtml(*document, used);
}

std::string Markdown::ToHtml(Syntax::MarkdownDocument& document,
                             const std::shared_ptr<MarkdownPipeline>& pipeline) {
  MarkdownPipeline& used = pipeline != nullptr ? *pipeline : *DefaultPipeline();
  RentedHtmlRenderer renderer = used.RentHtmlRenderer(nullptr);
  renderer->Render(document);
  renderer->Writer().Flush();
  return renderer->Writer().ToString();
}

}  // namespace Zarodor
