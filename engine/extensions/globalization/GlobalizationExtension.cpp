#include "engine/extensions/globalization/GlobalizationExtension.h"

#include <vector>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/CharHelper.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/NodeCapabilities.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::Globalization {

using Helpers::CharHelper;
using Renderers::Html::HtmlAttributesExtensions;
using Syntax::MarkdownObject;
using Syntax::NodeType;
using Syntax::Capabilities::DirectionSource;
using Directions = Syntax::NodeCapability<Syntax::Capabilities::Direction>;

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
      if (Directions::Of(*child) != DirectionSource::PassedOver) return {child};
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

/// One node on the walk's path from the document: what decides its direction, and which child
/// comes next.
struct PathEntry {
  MarkdownObject* Node = nullptr;
  /// The child whose direction becomes this node's; null once the direction is known.
  const MarkdownObject* DecidedBy = nullptr;
  bool RightToLeft = false;
  /// False for the inline root of a leaf: walked through, never marked.
  bool Reported = false;
  /// Container blocks: the index of the next child.
  int NextIndex = 0;
  /// Leaf blocks (their inline root) and container inlines: the next child, or null.
  MarkdownObject* NextChild = nullptr;
};

PathEntry Enter(MarkdownObject& node, bool reported) {
  const DirectionStep step = Step(node);
  PathEntry entry{&node, step.DecidedBy, step.RightToLeft, reported};
  if (node.IsContainerInline()) {
    entry.NextChild = static_cast<Syntax::Inlines::ContainerInline&>(node).FirstChild();
  } else if (!node.IsInline() && static_cast<Syntax::Block&>(node).IsLeafBlock()) {
    entry.NextChild = static_cast<Syntax::LeafBlock&>(node).Inline();
  }
  return entry;
}

MarkdownObject* TakeNextChild(PathEntry& entry) {
  if (entry.Node->IsContainerBlock()) {
    const auto& container = static_cast<const Syntax::ContainerBlock&>(*entry.Node);
    if (entry.NextIndex >= container.Count()) return nullptr;
    return container.Children()[static_cast<std::size_t>(entry.NextIndex++)];
  }
  MarkdownObject* child = entry.NextChild;
  // A leaf block has its inline root alone; a container inline's children are siblings.
  entry.NextChild = child != nullptr && entry.Node->IsContainerInline()
                        ? static_cast<Syntax::Inlines::Inline*>(child)->NextSibling()
                        : nullptr;
  return child;
}

/// List items and the blocks registered so (table rows and cells) carry no direction of their own.
bool NeverMarked(const MarkdownObject& node) {
  if (node.IsInline()) return false;
  return static_cast<const Syntax::Block&>(node).GetNodeType() == NodeType::ListItemBlock ||
         Directions::Of(node) == DirectionSource::NotItsOwn;
}

void Mark(MarkdownObject& node, Syntax::MarkdownDocument& document) {
  auto& attributes = HtmlAttributesExtensions::GetAttributes(node, document);
  attributes.AddPropertyIfNotExist("dir", std::optional<std::string_view>("rtl"));
  if (Syntax::NodeCapability<Syntax::Capabilities::Role>::Of(node) ==
      Syntax::Capabilities::BlockRole::Table) {
    attributes.AddPropertyIfNotExist("align", std::optional<std::string_view>("right"));
  }
}

/// `GlobalizationExtension::StartsWithRtlCharacter`, without a call for the many literals whose
/// first letter is ASCII: only a non-ASCII byte before it needs the full test.
bool StartsRightToLeft(const Helpers::StringSlice& content) {
  for (const char c : content.AsSpan()) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) return GlobalizationExtension::StartsWithRtlCharacter(content);
    if ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') return false;
  }
  return false;
}

/// Whether some literal below `root` starts right to left.
bool HoldsRtlLiteral(const Syntax::Inlines::ContainerInline& root) {
  for (const Syntax::Inlines::Inline* node = root.FirstChild(); node != nullptr;
       node = root.NextDescendant(*node)) {
    if (node->GetNodeType() == NodeType::LiteralInline &&
        StartsRightToLeft(static_cast<const Syntax::Inlines::LiteralInline*>(node)->Content)) {
      return true;
    }
  }
  return false;
}

/// Whether some literal below `top` starts right to left. A direction is always a literal's,
/// found through the children the marking walk enters (a container block's, a leaf's inline root,
/// a container inline's), so a block without such a literal has nothing to mark. `open` is the
/// caller's, kept so that no block allocates.
bool HoldsRtlLiteral(Syntax::Block& top, std::vector<PathEntry>& open) {
  open.clear();
  Syntax::Block* block = &top;
  for (;;) {
    if (block->IsContainerBlock()) {
      open.push_back({block});
    } else if (block->IsLeafBlock()) {
      const auto* inlines = static_cast<const Syntax::LeafBlock*>(block)->Inline();
      if (inlines != nullptr && HoldsRtlLiteral(*inlines)) return true;
    }
    while (!open.empty() &&
           open.back().NextIndex >=
               static_cast<const Syntax::ContainerBlock*>(open.back().Node)->Count()) {
      open.pop_back();
    }
    if (open.empty()) return false;
    PathEntry& entry = open.back();
    block = static_cast<Syntax::ContainerBlock*>(entry.Node)
                ->Children()[static_cast<std::size_t>(entry.NextIndex++)];
  }
}

}  // namespace

void GlobalizationExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (documentProcessedToken_ != 0) pipeline.RemoveDocumentProcessed(documentProcessedToken_);
  documentProcessedToken_ = pipeline.AddTopLevelBlockProcessed(
      [this](Syntax::Block& block, Syntax::MarkdownDocument& document) {
        MarkTopLevelBlock(block, document);
      });
}

void GlobalizationExtension::Setup(MarkdownPipeline& /*pipeline*/,
                                   Renderers::IMarkdownRenderer& /*renderer*/) {}

void GlobalizationExtension::Pipeline_DocumentProcessed(Syntax::MarkdownDocument& document) const {
  for (int index = 0; index < document.Count(); ++index)
    MarkTopLevelBlock(*document[index], document);
}

void GlobalizationExtension::MarkTopLevelBlock(Syntax::Block& block,
                                               Syntax::MarkdownDocument& document) const {
  // Children are left before their parent, so a node's direction is its deciding child's, known
  // by then: each node is looked at once, and only the path from the block is held.
  thread_local std::vector<PathEntry> path;
  if (!HoldsRtlLiteral(block, path)) return;
  path.clear();
  path.push_back(Enter(block, /*reported=*/true));
  while (!path.empty()) {
    if (MarkdownObject* child = TakeNextChild(path.back())) {
      const bool reported = path.back().Node->IsInline() || path.back().Node->IsContainerBlock();
      path.push_back(Enter(*child, reported));
      continue;
    }
    const PathEntry left = path.back();
    path.pop_back();
    if (left.Reported && left.RightToLeft && !NeverMarked(*left.Node)) Mark(*left.Node, document);
    if (!path.empty() && path.back().DecidedBy == left.Node) {
      path.back().DecidedBy = nullptr;
      path.back().RightToLeft = left.RightToLeft;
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
