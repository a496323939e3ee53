#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::Abbreviations {

/// Abbreviations: `*[HTML]: Hyper Text Markup Language` defines a term once; every occurrence
/// of it at a word start of running text is written as an `abbr` element with that title.
///
/// Files: Abbreviation.h (a definition's block, made when a text first uses its label),
/// AbbreviationInline.h (an occurrence), AbbreviationHelper (the document's definitions, sorted
/// by label), AbbreviationParser (definition lines, the inline-phase set-up, word endings),
/// AbbreviationMatcher (the literal hook over the sorted labels), HtmlAbbreviationRenderer,
/// AbbreviationExtension. An abbreviation in a heading gives its label to the heading's id: it
/// registers that as its `Syntax::Capabilities::IdText`, and includes no other family.
class AbbreviationExtension : public IMarkdownExtension {
 public:
  /// Appends an abbreviation parser to the block parsers unless one is there, and registers the
  /// id text of abbreviations.
  void Setup(MarkdownPipelineBuilder& pipeline) override;
  /// For HTML renderers: puts the abbreviation renderer first, unless it is there.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::Abbreviations
