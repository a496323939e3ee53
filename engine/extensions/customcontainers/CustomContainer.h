#pragma once

#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/IFencedBlock.h"

namespace Zarodor::Extensions::CustomContainers {

/// A block container fenced by lines of three or more ':'; the info word of the opening fence
/// becomes its class. Its children are the blocks between the fences.
class CustomContainer : public Syntax::ContainerBlock, public Syntax::IFencedBlock {
 public:
  explicit CustomContainer(Parsers::BlockParser* parser = nullptr) : ContainerBlock(parser) {}

  /// How many custom containers enclose this one directly, each the child of the next; -1 until
  /// the parser has counted them (the block phase only).
  int EnclosingRun = -1;
};

}  // namespace Zarodor::Extensions::CustomContainers
