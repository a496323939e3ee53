#pragma once

#include "engine/syntax/FencedCodeBlock.h"

namespace Zarodor::Extensions::Mathematics {

/// A block of formula lines between two "$$" fences; its lines are copied, never parsed.
class MathBlock : public Syntax::FencedCodeBlock {
 public:
  explicit MathBlock(Parsers::BlockParser* parser = nullptr) noexcept : FencedCodeBlock(parser) {}
};

}  // namespace Zarodor::Extensions::Mathematics
