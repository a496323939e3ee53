#pragma once

#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Extensions::Figures {

/// A figure: the blocks between two fences of '^', with the captions written on the fences.
class Figure : public Syntax::ContainerBlock {
 public:
  explicit Figure(Parsers::BlockParser* parser = nullptr) : ContainerBlock(parser) {}

  /// Length of the opening fence; a closing fence is at least as long.
  int OpeningFencedCharCount = 0;
  /// The fence character ('^').
  char FencedChar = '\0';
};

}  // namespace Zarodor::Extensions::Figures
