#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Syntax {

MarkdownDocument::MarkdownDocument() : ContainerBlock(nullptr) {
  SetNodeType(ClassNodeType);
  TakeChildArraysFrom(arena_);
}

// The arena member runs every node's destructor here; nodes release only what they hold
// themselves, so this is one flat loop.
MarkdownDocument::~MarkdownDocument() = default;

}  // namespace Zarodor::Syntax
