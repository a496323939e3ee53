#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Syntax {

MarkdownDocument::MarkdownDocument() : ContainerBlock(nullptr) {
  SetNodeType(ClassNodeType);
  // The document is not made in its arena, but everything it holds comes from there: its child
  // arrays, its data store and its events, as for any node.
  Block::PlacedInArena(arena_);
}

// The arena member runs every node's destructor here; nodes release only what they hold
// themselves, so this is one flat loop.
MarkdownDocument::~MarkdownDocument() = default;

}  // namespace Zarodor::Syntax
