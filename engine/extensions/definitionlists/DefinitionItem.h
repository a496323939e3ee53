#pragma once

#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Extensions::DefinitionLists {

/// One entry of a definition list: its `DefinitionTerm`s (none for an entry opened by a further
/// marker line), then the blocks of one definition. While open it may end with a
/// `BlankLineBlock` marking a blank line seen after its content.
class DefinitionItem : public Syntax::ContainerBlock {
 public:
  explicit DefinitionItem(Parsers::BlockParser* parser = nullptr) : ContainerBlock(parser) {}
};

}  // namespace Zarodor::Extensions::DefinitionLists
