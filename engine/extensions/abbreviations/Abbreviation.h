#pragma once

#include <string>

#include "engine/helpers/StringSlice.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/SourceSpan.h"

namespace Zarodor::Extensions::Abbreviations {

/// One definition `*[LABEL]: text`. Kept in the document's data, never in the tree.
class Abbreviation final : public Syntax::LeafBlock {
 public:
  explicit Abbreviation(Parsers::BlockParser* parser) noexcept : LeafBlock(parser) {}

  /// The label as read.
  std::string Label;
  /// The definition text, trimmed (a slice of the source).
  Helpers::StringSlice Text;
  Syntax::SourceSpan LabelSpan;
};

}  // namespace Zarodor::Extensions::Abbreviations
