#include "engine/extensions/globalization/GlobalizationExtension.h"

#include <unordered_map>
#include <vector>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/tables/Table.h"
#include "engine/extensions/tables/TableCell.h"
#include "engine/extensions/tables/TableRow.h"
#include "engine/extensions/tasklists/TaskList.h"
#include "engine/helpers/CharHelper.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/MarkdownObjectExtensions.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::Globalization {

using Helpers::CharHelper;
using Renderers::Html::HtmlAttributesExtensions;
using Syntax::MarkdownObject;
using Syntax::NodeType;

namespace {

/// One step of the direction test: either the node that decides in this one's place, or the
/// answer.
struct DirectionStep {
  const MarkdownObject* DecidedBy = nullptr;
  bool RightToLeft = false;
};

// A node with no node to defer to has nothing that could read right to left: the paragraphs
// below a container block are reached through its first child, and inlines hold no blocks.
DirectionStep Step(const MarkdownObject& node) {
  if (node.IsContainerBlock()) {
    const auto& container = static_cast<const Syntax::ContainerBlock&>(node);
    if (container.Count() == 0) return {};
    return {container.Children()[0]};
  }
  if (node.IsContainerInline()) {
    for (const auto* child =
             static_cast<const Syntax::Inlines::ContainerInline&>(node).FirstChild();
         child != nullptr; child = child->NextSibling()) {
      if (!Syntax::Is<TaskLists::TaskList>(*child)) return {child};
    }
    return {};
  }
  if (!node.IsInline()) {
    // A block that is neither a container nor a leaf (a blank-line marker of the trivia tree)
    // holds no text.
    const auto& block = static_cast<const Syntax::Block&>(node);
    if (!block.IsLeafBlock()) return {};
    return {static_cast<const Syntax::LeafBlock&>(block).Inline()};
  }
  if (static_cast<const Syntax::Inlines::Inline&>(node).GetNodeType() == NodeType::LiteralInline) {
    const auto& literal = static_cast<const Syntax::Inlines::LiteralInline&>(node);
    return {nullptr, GlobalizationExtension::StartsWithRtlCharacter(literal.Content)};
  }
  return {};
}

/// The direction of every node asked, remembered for the walk of one document: a node defers to
/// a chain of first children, and each chain is followed once however many of its nodes ask.
class DirectionCache {
 public:
  bool ShouldBeRightToLeft(const MarkdownObject& node) {
    chain_.clear();
    const MarkdownObject* current = &node;
    bool rightToLeft = false;
    for (;;) {
      const auto known = answers_.find(current);
      if (known != answers_.end()) {
        rightToLeft = known->second;
        break;
      }
      chain_.push_back(current);
      const DirectionStep step = Step(*current);
      if (step.DecidedBy == nullptr) {
        rightToLeft = step.RightToLeft;
        break;
      }
      current = step.DecidedBy;
    }
    for (const MarkdownObject* asked : chain_) answers_.emplace(asked, rightToLeft);
    return rightToLeft;
  }

 private:
  std::unordered_map<const MarkdownObject*, bool> answers_;
  std::vector<const MarkdownObject*> chain_;
};

/// Table rows, table cells and list items carry no direction of their own.
bool NeverMarked(const MarkdownObject& node) {
  if (node.IsInline()) return false;
  return static_cast<const Syntax::Block&>(node).GetNodeType() == NodeType::ListItemBlock ||
         Syntax::Is<Tables::TableRow>(node) || Syntax::Is<Tables::TableCell>(node);
}

}  // namespace

void GlobalizationExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (documentProcessedToken_ != 0) pipeline.RemoveDocumentProcessed(documentProcessedToken_);
  documentProcessedToken_ = pipeline.AddDocumentProcessed(
      [this](Syntax::MarkdownDocument& document) { Pipeline_DocumentProcessed(document); });
}

void GlobalizationExtension::Setup(MarkdownPipeline& /*pipeline*/,
                                   Renderers::IMarkdownRenderer& /*renderer*/) {}

void GlobalizationExtension::Pipeline_DocumentProcessed(Syntax::MarkdownDocument& document) const {
  DirectionCache directions;
  for (MarkdownObject* node : Syntax::MarkdownObjectExtensions::Descendants(document)) {
    if (NeverMarked(*node) || !directions.ShouldBeRightToLeft(*node)) continue;
    auto& attributes = HtmlAttributesExtensions::GetAttributes(*node, document);
    attributes.AddPropertyIfNotExist("dir", std::optional<std::string_view>("rtl"));
    if (Syntax::Is<Tables::Table>(*node)) {
      attributes.AddPropertyIfNotExist("align", std::optional<std::string_view>("right"));
    }
  }
}

bool GlobalizationExtension::ShouldBeRightToLeft(const MarkdownObject& node) {
  const MarkdownObject* current = &node;
  for (;;) {
    const DirectionStep step = Step(*current);
    if (step.DecidedBy == nullptr) return step.RightToLeft;
    current = step.DecidedBy;
  }
}

bool GlobalizationExtension::StartsWithRtlCharacter(const Helpers::StringSlice& slice) {
  const std::string_view text = slice.AsSpan();
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return false;
      ++i;
      continue;
    }
    const auto decoded = CharHelper::DecodeUtf8(text, i);
    const auto codePoint = static_cast<std::int32_t>(decoded.CodePoint);
    if (CharHelper::IsRightToLeft(codePoint)) return true;
    if (CharHelper::IsLeftToRight(codePoint)) return false;
    i += static_cast<std::size_t>(decoded.Length);
  }
  return false;
}

}  // namespace Zarodor::Extensions::Globalization
