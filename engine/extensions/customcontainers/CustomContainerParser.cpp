#include "engine/extensions/customcontainers/CustomContainerParser.h"

#include <optional>

#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/syntax/TypeTest.h"

namespace Zarodor::Extensions::CustomContainers {

CustomContainerParser::CustomContainerParser() {
  OpeningCharacters = {U':'};
  SetInfoPrefix(std::nullopt);
}

namespace {

int EnclosingRunOf(CustomContainer& container) {
  if (container.EnclosingRun < 0) {
    auto* parent = Syntax::As<CustomContainer>(container.Parent());
    container.EnclosingRun = parent != nullptr ? EnclosingRunOf(*parent) + 1 : 0;
  }
  return container.EnclosingRun;
}

// The stack index of the innermost container of the run of nested custom containers that
// begins with `container` at `index`. The blocks above the run are searched from the top down;
// the line asks them anyway.
int RunEnd(const Parsers::BlockProcessor& processor, CustomContainer& container, int index) {
  const int run = EnclosingRunOf(container);
  for (int j = static_cast<int>(processor.OpenedBlocks.size()) - 1; j > index; --j) {
    auto* above =
        Syntax::As<CustomContainer>(processor.OpenedBlocks[static_cast<std::size_t>(j)].Block);
    // Only a container of the run is as many containers deep as it is stacked above this one.
    if (above != nullptr && EnclosingRunOf(*above) == run + (j - index)) return j;
  }
  return index;
}

}  // namespace

Parsers::BlockState CustomContainerParser::TryContinue(Parsers::BlockProcessor& processor,
                                                       Syntax::Block& block) {
  auto& container = static_cast<CustomContainer&>(block);
  // A line that does not start with ':' ends no container: the nested ones take it too.
  const bool mayClose = processor.CurrentChar() == ':';
  Parsers::BlockState state = Parsers::BlockState::Continue;
  // The top of the stack is the innermost open block, inside this container when it is not the
  // container itself.
  const Syntax::Block* top = processor.CurrentBlock;
  if (top != nullptr && top != &block && !top->IsBreakable) {
    processor.GoToIndentStart();
  } else {
    state = FencedBlockParserBase<CustomContainer>::TryContinue(processor, block);
  }
  if (state == Parsers::BlockState::Continue && (!mayClose || !top->IsBreakable)) {
    const int index = processor.CurrentStackIndex;
    const int end = RunEnd(processor, container, index);
    if (end > index) processor.ContinueThrough(end);
  }
  return state;
}

CustomContainer* CustomContainerParser::CreateFencedBlock(Parsers::BlockProcessor& processor) {
  // The new container's depth counts the document; the walk stops once past the limit.
  int depth = 1;
  for (const Syntax::ContainerBlock* container = processor.CurrentContainer;
       container != nullptr && depth <= Helpers::ThrowHelper::DefaultDepthLimit;
       container = container->Parent()) {
    ++depth;
  }
  Helpers::ThrowHelper::CheckDepthLimit(depth);
  return processor.New<CustomContainer>(this);
}

}  // namespace Zarodor::Extensions::CustomContainers
