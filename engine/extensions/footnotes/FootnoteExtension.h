#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::Footnotes {

/// Footnotes: `[^label]` references in the text and `[^label]: text` definitions at the top
/// level, written as superscript numbers and an ordered list at the end of the page.
///
/// Files: Footnote.h (a definition's blocks), FootnoteGroup.h (all of them),
/// FootnoteLink.h (a reference or back link), FootnoteLinkReferenceDefinition.h (the label's
/// definition), FootnoteParser (definitions, numbering, the finishing pass),
/// FootnoteReferenceParser (references written side by side), HtmlFootnoteGroupRenderer,
/// HtmlFootnoteLinkRenderer, FootnoteExtension.
class FootnoteExtension : public IMarkdownExtension {
 public:
  /// Puts a footnote parser first among the block parsers and a reference parser before the
  /// link parser, unless they are there. Registers a reference as text-like for attribute groups
  /// (`Syntax::Capabilities::TextLikeForAttributes`: it writes no attributes of its own).
  void Setup(MarkdownPipelineBuilder& pipeline) override;
  /// For HTML renderers: adds the group and link renderers, unless they are there.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block, but for the references, which live as
  /// long as the document. The group is written last (`InlineProcessor::KeepBlockToEnd`), and a
  /// reference's number is filled in once the document is done, or, where the output cannot
  /// take that, the tree is kept to the end.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::Footnotes
