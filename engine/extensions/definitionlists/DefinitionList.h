#pragma once

#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Extensions::DefinitionLists {

/// A definition list: a container of `DefinitionItem`s. It is never on the open-block stack;
/// its items are.
class DefinitionList : public Syntax::ContainerBlock {
 public:
  explicit DefinitionList(Parsers::BlockParser* parser = nullptr) : ContainerBlock(parser) {}
};

}  // namespace Zarodor::Extensions::DefinitionLists
