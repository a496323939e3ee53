/*
 * Teaches the code block renderer already in the HTML renderer two more info words by editing its
 * tables. Nothing changes, and no error is raised, when the renderer is of another type or holds
 * no such object.
 */
#include "engine/extensions/diagrams/DiagramExtension.h"

#include "engine/renderers/RendererType.h"
#include "engine/renderers/html/CodeBlockRenderer.h"

namespace Zarodor::Extensions::Diagrams {

void DiagramExtension::Setup(MarkdownPipelineBuilder& /*pipeline*/) {}

void DiagramExtension::Setup(MarkdownPipeline& /*pipeline*/,
                             Renderers::IMarkdownRenderer& renderer) {
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) == nullptr) return;
  auto* codeBlocks = renderer.ObjectRenderers().FindExact<Renderers::Html::CodeBlockRenderer>();
  if (codeBlocks == nullptr) return;
  codeBlocks->InfoTags["mermaid"] = "pre";
  codeBlocks->DivInfos.insert("nomnoml");
}

}  // namespace Zarodor::Extensions::Diagrams
