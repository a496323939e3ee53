#pragma once

#include <cstdint>

#include "engine/IMarkdownExtension.h"
#include "engine/helpers/StringSlice.h"

namespace Zarodor::Syntax {
class Block;
class MarkdownDocument;
class MarkdownObject;
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::Globalization {

/// Right-to-left text: every block and inline whose text starts in a right-to-left script gets
/// dir="rtl" (a table also align="right"). Table rows, table cells and list items never get it
/// themselves; their content blocks can.
///
/// Includes no other family: a table is known by its role (`BlockRole::Table`), rows, cells and
/// task-list markers by the direction source their families register
/// (`Syntax::Capabilities::DirectionSource`: rows and cells are never marked, a marker is passed
/// over).
///
/// Files: GlobalizationExtension.
class GlobalizationExtension : public IMarkdownExtension {
 public:
  /// Subscribes the direction marking of each top-level block to the builder's
  /// document-processed event (once).
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;

  /// The conversion may write each top-level block once it is marked.
  bool AllowsStagedRendering() const noexcept override { return true; }

  /// Marks the document's right-to-left nodes: `MarkTopLevelBlock` on each top-level block.
  void Pipeline_DocumentProcessed(Syntax::MarkdownDocument& document) const;

  /// Marks the right-to-left nodes of `block` and below it. A node's direction comes from its
  /// own first children, so each top-level block is marked on its own, just before the staged
  /// road writes it. The tree is walked once with an explicit path, so depth costs neither
  /// stack nor time and the walk holds only the path.
  void MarkTopLevelBlock(Syntax::Block& block, Syntax::MarkdownDocument& document) const;

  /// Whether `node` reads right to left: a container by its first child that is not a task
  /// marker, a leaf block by its inlines, a literal by its text; anything else does not.
  static bool ShouldBeRightToLeft(const Syntax::MarkdownObject& node);

  /// Whether the first strongly directed character of `slice` is right to left (an ASCII letter
  /// is left to right; other ASCII and neutral characters are skipped).
  static bool StartsWithRtlCharacter(const Helpers::StringSlice& slice);

 private:
  std::uint64_t documentProcessedToken_ = 0;
};

}  // namespace Zarodor::Extensions::Globalization
