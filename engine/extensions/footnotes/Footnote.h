#pragma once

#include <string_view>
#include <vector>

#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/SourceSpan.h"

namespace Zarodor::Extensions::Footnotes {

class FootnoteLink;

/// One footnote definition (`[^label]: text`): a container of the footnote's blocks.
class Footnote final : public Syntax::ContainerBlock {
 public:
  explicit Footnote(Parsers::BlockParser* parser) : ContainerBlock(parser) {}

  /// -1 until the footnote is first referenced, then its number (1, 2, ...).
  int Order = -1;
  /// The whole label with its leading '^' (in the document's arena).
  std::string_view Label;
  /// Every reference to this footnote, in the order they were made.
  std::vector<FootnoteLink*> Links;
  /// The last line seen while continuing the footnote was blank.
  bool IsLastLineEmpty = false;
  Syntax::SourceSpan LabelSpan;
};

}  // namespace Zarodor::Extensions::Footnotes
