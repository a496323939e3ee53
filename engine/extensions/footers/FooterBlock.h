#pragma once

#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Extensions::Footers {

/// A footer: the blocks of a run of lines that each start with "^^".
class FooterBlock : public Syntax::ContainerBlock {
 public:
  explicit FooterBlock(Parsers::BlockParser* parser = nullptr) : ContainerBlock(parser) {}

  /// The marker character ('^').
  char OpeningCharacter = '\0';
};

}  // namespace Zarodor::Extensions::Footers
