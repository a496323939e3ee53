#include "engine/syntax/Block.h"

#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Syntax {

Block::~Block() = default;

void Block::UpdateSpanEnd(int spanEnd) {
  int count = 0;
  for (Block* block = this; block != nullptr; block = block->parent_) {
    if (block->Span.End < spanEnd) block->Span.End = spanEnd;
    ++count;
  }
  // The spans are already raised when the limit is hit: the caller abandons the parse anyway.
  Helpers::ThrowHelper::CheckDepthLimit(count, true);
}

Block* Block::FindRootMostContainerParent() {
  Block* block = this;
  for (;;) {
    ContainerBlock* parent = block->parent_;
    if (parent == nullptr || !parent->IsContainerBlock() ||
        parent->GetNodeType() == NodeType::MarkdownDocument) {
      return block;
    }
    block = parent;
  }
}

}  // namespace Zarodor::Syntax
