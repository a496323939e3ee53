#include "engine/Markdown.h"

#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/FastStringWriter.h"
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

namespace {

// The writer's first capacity for the HTML of `markdown`: most documents' HTML is a little
// longer than their text, so one allocation usually holds it.
std::size_t ExpectedHtmlSize(std::string_view markdown) noexcept {
  return markdown.size() + markdown.size() / 4 + 256;
}

// Renders `document` with a renderer from `pipeline`'s pool, into a writer presized for
// `expectedSize` characters, and moves the text out of it.
std::string RenderToString(Syntax::MarkdownDocument& document, MarkdownPipeline& pipeline,
                           std::size_t expectedSize) {
  RentedHtmlRenderer renderer = pipeline.RentHtmlRenderer(nullptr);
  auto* writer = dynamic_cast<Helpers::FastStringWriter*>(&renderer->Writer());
  if (writer != nullptr) writer->Reserve(expectedSize);
  renderer->Render(document);
  renderer->Writer().Flush();
  // A setup may have pointed the renderer at a writer of its own.
  if (writer == nullptr || &renderer->Writer() != writer) return renderer->Writer().ToString();
  return writer->TakeString();
}

}  // namespace

std::string Markdown::ToHtml(std::string_view markdown,
                             const std::shared_ptr<MarkdownPipeline>& pipeline,
                             MarkdownParserContext* context) {
  const std::shared_ptr<MarkdownPipeline> used = GetPipeline(pipeline, markdown);
  // The document does not outlive this call, so it may view the caller's text.
  const std::unique_ptr<Syntax::MarkdownDocument> document =
      Parsers::MarkdownParser::ParseBorrowed(markdown, used, context);
  return RenderToString(*document, *used, ExpectedHtmlSize(markdown));
}

std::string Markdown::ToHtml(Syntax::MarkdownDocument& document,
                             const std::shared_ptr<MarkdownPipeline>& pipeline) {
  MarkdownPipeline& used = pipeline != nullptr ? *pipeline : *DefaultPipeline();
  return RenderToString(document, used, ExpectedHtmlSize(document.SourceText()));
}

}  // namespace Zarodor
