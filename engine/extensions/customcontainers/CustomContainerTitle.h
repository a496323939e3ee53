#pragma once

#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Extensions::CustomContainers {

/// The title of a custom container: the text after the class word on its opening fence, or the
/// text in brackets glued to the word, parsed as inlines. Always the container's first child.
class CustomContainerTitle : public Syntax::LeafBlock {
 public:
  explicit CustomContainerTitle(Parsers::BlockParser* parser = nullptr) noexcept
      : LeafBlock(parser) {
    ProcessInlines = true;
  }
};

}  // namespace Zarodor::Extensions::CustomContainers
