#include "engine/extensions/bootstrap/BootstrapExtension.h"

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/tables/Table.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/MarkdownObjectExtensions.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/LinkInline.h"

namespace Zarodor::Extensions::Bootstrap {

using Renderers::Html::HtmlAttributesExtensions;
using Syntax::MarkdownObject;
using Syntax::NodeType;

namespace {

/// The class a node gets, or empty.
std::string_view ClassOf(const MarkdownObject& node) {
  if (node.IsInline()) {
    if (static_cast<const Syntax::Inlines::Inline&>(node).GetNodeType() == NodeType::LinkInline &&
        static_cast<const Syntax::Inlines::LinkInline&>(node).IsImage) {
      return "img-fluid";
    }
    return {};
  }
  if (node.IsContainerBlock()) {
    if (Syntax::Is<Tables::Table>(node)) return "table";
    if (static_cast<const Syntax::Block&>(node).GetNodeType() == NodeType::QuoteBlock) {
      return "blockquote";
    }
  }
  return {};
}

}  // namespace

void BootstrapExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (documentProcessedToken_ != 0) pipeline.RemoveDocumentProcessed(documentProcessedToken_);
  documentProcessedToken_ = pipeline.AddDocumentProcessed(PipelineOnDocumentProcessed);
}

void BootstrapExtension::Setup(MarkdownPipeline& /*pipeline*/,
                               Renderers::IMarkdownRenderer& /*renderer*/) {}

void BootstrapExtension::PipelineOnDocumentProcessed(Syntax::MarkdownDocument& document) {
  for (MarkdownObject* node : Syntax::MarkdownObjectExtensions::Descendants(document)) {
    const std::string_view name = ClassOf(*node);
    if (!name.empty()) HtmlAttributesExtensions::GetAttributes(*node, document).AddClass(name);
  }
}

}  // namespace Zarodor::Extensions::Bootstrap
