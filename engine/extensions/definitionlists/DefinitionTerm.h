#pragma once

#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Extensions::DefinitionLists {

/// A term of a definition list entry: one line of text, parsed as inlines.
class DefinitionTerm : public Syntax::LeafBlock {
 public:
  explicit DefinitionTerm(Parsers::BlockParser* parser = nullptr) noexcept : LeafBlock(parser) {
    ProcessInlines = true;
  }
};

}  // namespace Zarodor::Extensions::DefinitionLists
