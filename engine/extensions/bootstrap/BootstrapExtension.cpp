#include "engine/extensions/bootstrap/BootstrapExtension.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/alerts/AlertBlock.h"
#include "engine/extensions/alerts/AlertBlockRenderer.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/RendererType.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/renderers/html/QuoteBlockRenderer.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/MarkdownObjectExtensions.h"
#include "engine/syntax/NodeCapabilities.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/LinkInline.h"

namespace Zarodor::Extensions::Bootstrap {

using Alerts::AlertBlock;
using Renderers::Html::HtmlAttributes;
using Renderers::Html::HtmlAttributesExtensions;
using Syntax::MarkdownObject;
using Syntax::NodeType;
using Syntax::Capabilities::BlockRole;
using Roles = Syntax::NodeCapability<Syntax::Capabilities::Role>;

namespace {

/// The class of an alert's kind (any letter case); empty for a kind longer than 16 letters.
std::string_view AlertKindClass(std::string_view kind) {
  if (kind.size() > 16) return {};
  char upper[16];
  for (std::size_t i = 0; i < kind.size(); ++i) {
    const char c = kind[i];
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const std::string_view name(upper, kind.size());
  if (name == "NOTE") return "alert-primary";
  if (name == "TIP") return "alert-success";
  if (name == "IMPORTANT") return "alert-info";
  if (name == "WARNING") return "alert-warning";
  if (name == "CAUTION") return "alert-danger";
  return "alert-dark";
}

void MarkAlert(AlertBlock& alert, Syntax::MarkdownDocument& document) {
  HtmlAttributes& attributes = HtmlAttributesExtensions::GetAttributes(alert, document);
  attributes.AddClass("alert");
  // A role set earlier (by attributes written in the text, say) stays the only one.
  attributes.AddPropertyIfNotExist("role", std::optional<std::string_view>("alert"));
  const std::string_view kindClass = AlertKindClass(alert.Kind.AsSpan());
  if (!kindClass.empty()) attributes.AddClass(kindClass);

  Syntax::ParagraphBlock* lastParagraph = nullptr;
  for (auto* paragraph :
       Syntax::MarkdownObjectExtensions::Descendants<Syntax::ParagraphBlock>(alert)) {
    lastParagraph = paragraph;
  }
  if (lastParagraph != nullptr) {
    HtmlAttributesExtensions::GetAttributes(*lastParagraph, document).AddClass("mb-0");
  }
}

/// Whether `node` is an image, the one inline given a class.
bool IsImage(const Syntax::Inlines::Inline& node) {
  return node.GetNodeType() == NodeType::LinkInline &&
         static_cast<const Syntax::Inlines::LinkInline&>(node).IsImage;
}

/// The class of a block other than an alert, or empty.
std::string_view ClassOf(const Syntax::Block& block) {
  // The classes with a role are built on the bare container or leaf: a block of another kind
  // (a paragraph, a list, a heading) is spared the role lookup.
  const NodeType type = block.GetNodeType();
  if (block.IsContainerBlock()) {
    if (type == NodeType::QuoteBlock) {
      return Roles::Of(block) == BlockRole::Table ? "table" : "blockquote";
    }
    if (type != NodeType::ContainerBlock) return {};
    const BlockRole role = Roles::Of(block);
    if (role == BlockRole::Table) return "table";
    if (role == BlockRole::Figure) return "figure";
    return {};
  }
  if (type != NodeType::LeafBlock) return {};
  if (Roles::Of(block) == BlockRole::FigureCaption) return "figure-caption";
  return {};
}

/// Calls `visit` on every container inline below `root` (not `root` itself), each before its
/// children: an image is one, and the many leaf inlines are only passed.
template <class Visit>
void ForEachContainerInline(Syntax::Inlines::ContainerInline& root, Visit& visit) {
  for (Syntax::Inlines::Inline* node = root.FirstChild(); node != nullptr;
       node = root.NextDescendant(*node)) {
    if (node->IsContainerInline()) visit(*node);
  }
}

/// Calls `visitBlock` on `top` and every block below it, and `visitInline` on every container
/// inline, in document order, a leaf block before its inlines. Only the path of open container
/// blocks is held, in a vector kept from block to block: inlines are reached through their links,
/// so a wide paragraph or block costs the walk nothing.
template <class VisitBlock, class VisitInline>
void ForEachNode(Syntax::Block& top, VisitBlock&& visitBlock, VisitInline&& visitInline) {
  struct OpenContainer {
    Syntax::ContainerBlock* Container;
    int Next;
  };
  thread_local std::vector<OpenContainer> path;
  path.clear();
  Syntax::Block* block = &top;
  for (;;) {
    visitBlock(*block);
    if (block->IsContainerBlock()) {
      path.push_back({static_cast<Syntax::ContainerBlock*>(block), 0});
    } else if (block->IsLeafBlock()) {
      if (auto* inlines = static_cast<Syntax::LeafBlock*>(block)->Inline()) {
        ForEachContainerInline(*inlines, visitInline);
      }
    }
    while (!path.empty() && path.back().Next >= path.back().Container->Count()) path.pop_back();
    if (path.empty()) return;
    OpenContainer& open = path.back();
    block = open.Container->Children()[static_cast<std::size_t>(open.Next++)];
  }
}

}  // namespace

void BootstrapExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (documentProcessedToken_ != 0) pipeline.RemoveDocumentProcessed(documentProcessedToken_);
  documentProcessedToken_ = pipeline.AddTopLevelBlockProcessed(MarkTopLevelBlock);
}

void BootstrapExtension::Setup(MarkdownPipeline& /*pipeline*/,
                               Renderers::IMarkdownRenderer& renderer) {
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) == nullptr) return;
  auto& renderers = renderer.ObjectRenderers();
  auto* alerts = renderers.Find<Alerts::AlertBlockRenderer>();
  if (alerts == nullptr) {
    auto created = std::make_unique<Alerts::AlertBlockRenderer>();
    alerts = created.get();
    // Without a quote renderer there is nothing an alert could be written by.
    if (!renderers.InsertBefore<Renderers::Html::QuoteBlockRenderer>(std::move(created))) return;
  }
  alerts->RenderKind = SkipAlertTitle;
}

void BootstrapExtension::SkipAlertTitle(Renderers::HtmlRenderer& /*renderer*/,
                                        const Helpers::StringSlice& /*kind*/) {}

void BootstrapExtension::PipelineOnDocumentProcessed(Syntax::MarkdownDocument& document) {
  for (int index = 0; index < document.Count(); ++index)
    MarkTopLevelBlock(*document[index], document);
}

void BootstrapExtension::MarkTopLevelBlock(Syntax::Block& block,
                                           Syntax::MarkdownDocument& document) {
  ForEachNode(
      block,
      [&document](Syntax::Block& node) {
        // An alert is a block quote: the stored kind spares every other block the type test.
        if (node.GetNodeType() == NodeType::QuoteBlock) {
          if (auto* alert = Syntax::As<AlertBlock>(&node)) {
            MarkAlert(*alert, document);
            return;
          }
        }
        const std::string_view name = ClassOf(node);
        if (!name.empty()) HtmlAttributesExtensions::GetAttributes(node, document).AddClass(name);
      },
      [&document](Syntax::Inlines::Inline& node) {
        if (IsImage(node))
          HtmlAttributesExtensions::GetAttributes(node, document).AddClass("img-fluid");
      });
}

}  // namespace Zarodor::Extensions::Bootstrap
