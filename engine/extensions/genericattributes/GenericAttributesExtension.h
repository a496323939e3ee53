#pragma once

#include "engine/IMarkdownExtension.h"
#include "engine/helpers/StringSlice.h"

namespace Zarodor::Parsers {
class BlockProcessor;
}  // namespace Zarodor::Parsers

namespace Zarodor::Syntax {
class Block;
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::GenericAttributes {

/// Generic attributes: brace groups such as `{#intro .note data-x=1}` that give a block or an
/// inline an id, classes and other HTML attributes.
///
/// Files: GenericAttributesExtension (set-up and the trailing-group hook of headings and
/// fences), GenericAttributesParser (the grammar and the inline parser), AttributeScanMemo (what
/// failed scans of a leaf have learnt), DelimiterPath (the delimiters above a group's text),
/// GroupsOnRuns (groups on emphasis runs, given back as text when the run pairs with nothing).
/// It includes no other family: an inline that writes no attributes of its own (a typographic
/// quote, a footnote reference), so that a group after it is a group after text, is one its family
/// registers as `Syntax::Capabilities::TextLikeForAttributes`. With raw HTML off (`DisableHtml`),
/// groups write no event handler and no `style`. The family has no node or renderer of its own: the
/// attributes land in the nodes' `HtmlAttributes`, which their own renderers write.
class GenericAttributesExtension : public IMarkdownExtension {
 public:
  /// Puts the inline parser first and hooks every block parser present that can read trailing
  /// attributes (parsers added later get no hook).
  void Setup(MarkdownPipelineBuilder& pipeline) override;
  /// Nothing: there is no renderer of its own.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }

  /// The hook: cuts a group that ends the opening line of `block` (only white space after its
  /// '}'; the first brace that opens such a group) off the line and puts it on the block,
  /// replacing its id. Text before the group stays, earlier braces included. False, with the
  /// line unchanged, when there is no such group.
  static bool TryProcessAttributesForHeading(Parsers::BlockProcessor& processor,
                                             Helpers::StringSlice& line, Syntax::Block& block);
  /// The same, dropping event handlers and `style` from the group when `dropScripting`.
  static bool TryProcessAttributesForHeading(Parsers::BlockProcessor& processor,
                                             Helpers::StringSlice& line, Syntax::Block& block,
                                             bool dropScripting);
};

}  // namespace Zarodor::Extensions::GenericAttributes
