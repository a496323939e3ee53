#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Parsers {
class BlockProcessor;
}  // namespace Zarodor::Parsers

namespace Zarodor::Syntax {
class Block;
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::ListExtras {

/// List extras: ordered lists numbered with letters or roman numerals; the core list renderer
/// writes their `type` and `start` attributes, and an item whose letter or numeral does not
/// follow its predecessor's carries its own `value` attribute.
///
/// Files: ListExtraExtension, ListExtraItemParser.
class ListExtraExtension : public IMarkdownExtension {
 public:
  /// Adds a `ListExtraItemParser` to the first list parser unless it has one (nothing without a
  /// list parser), and with it the handler below to that parser's closed blocks.
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  /// Nothing.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }

  /// For a closed letter or roman list: gives `value` to each item after the first whose number
  /// is not its predecessor's plus one, so that "Q." then "A." shows Q and A, not Q and R.
  static void ListBlock_Closed(Parsers::BlockProcessor& processor, Syntax::Block& block);
};

}  // namespace Zarodor::Extensions::ListExtras
