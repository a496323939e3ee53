#pragma once

#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/IFencedBlock.h"

namespace Zarodor::Extensions::CustomContainers {

/// A block container fenced by lines of three or more ':'; the info word of the opening fence
/// becomes its class. Its children are the blocks between the fences.
class CustomContainer : public Syntax::ContainerBlock, public Syntax::IFencedBlock {
 public:
  explicit CustomContainer(Parsers::BlockParser* parser = nullptr) : ContainerBlock(parser) {}
};

}  // namespace Zarodor::Extensions::CustomContainers
