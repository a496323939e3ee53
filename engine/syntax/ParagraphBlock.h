#pragma once

#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Syntax {

/// A paragraph: a leaf whose lines the inline phase parses.
class ParagraphBlock : public LeafBlock {
 public:
  explicit ParagraphBlock(Parsers::BlockParser* parser = nullptr) noexcept : LeafBlock(parser) {
    isParagraphBlock_ = true;
    ProcessInlines = true;
    SetNodeType(Syntax::NodeType::ParagraphBlock);
  }

  /// `Line` + number of lines - 1.
  int LastLine() const noexcept { return Line() + Lines.Count() - 1; }
};

}  // namespace Zarodor::Syntax
