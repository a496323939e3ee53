/*
 * Turns text between doubled double quotes into a cite element by extending the core emphasis
 * parser and renderer. The builder setup registers the quote as a delimiter, so ""Book"" is parsed
 * as an emphasis node; the renderer setup then wraps the renderer's tag choice, which asks this
 * extension first and the earlier delegate second.
 */
#include "engine/extensions/citations/CitationExtension.h"

#include <utility>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/parsers/inlines/EmphasisInlineParser.h"
#include "engine/renderers/RendererType.h"

namespace Zarodor::Extensions::Citations {

using Renderers::Html::Inlines::EmphasisInlineRenderer;

void CitationExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  auto* parser = pipeline.InlineParsers.FindExact<Parsers::Inlines::EmphasisInlineParser>();
  // Setting up the same builder twice adds no second descriptor for the quote.
  if (parser == nullptr || parser->HasEmphasisChar('"')) return;
  parser->EmphasisDescriptors.emplace_back('"', 2, 2, /*enableWithinWord=*/false);
}

void CitationExtension::Setup(MarkdownPipeline& /*pipeline*/,
                              Renderers::IMarkdownRenderer& renderer) {
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) == nullptr) return;
  auto* emphasis = renderer.ObjectRenderers().FindExact<EmphasisInlineRenderer>();
  if (emphasis == nullptr) return;
  // The earlier delegate is moved into the closure before the assignment replaces it, so its
  // choices still apply to other emphasis.
  emphasis->GetTag = [previous =
                          std::move(emphasis->GetTag)](const Syntax::Inlines::EmphasisInline& inl) {
    return GetTagWithFallback(inl, previous);
  };
}

std::optional<std::string_view> CitationExtension::GetTag(
    const Syntax::Inlines::EmphasisInline& emphasis) {
  if (emphasis.DelimiterCount == 2 && emphasis.DelimiterChar == '"') return "cite";
  return std::nullopt;
}

std::optional<std::string_view> CitationExtension::GetTagWithFallback(
    const Syntax::Inlines::EmphasisInline& emphasis,
    const EmphasisInlineRenderer::GetTagDelegate& fallback) {
  if (auto tag = GetTag(emphasis)) return tag;
  return fallback ? fallback(emphasis) : std::nullopt;
}

}  // namespace Zarodor::Extensions::Citations
