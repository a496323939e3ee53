#pragma once

#include "engine/helpers/Arena.h"
#include "engine/helpers/SizeIs.h"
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

  /// Told by the arena that made the block: the fence trivia record is made there too.
  void PlacedInArena(Helpers::Arena& arena) noexcept {
    ContainerBlock::PlacedInArena(arena);
    UseArenaForFenceTrivia(arena);
  }
};

}  // namespace Zarodor::Extensions::CustomContainers

// Holds only views, numbers and links; its store, events, child array and fence trivia are the
// arena's once Arena::New made it there: the arena need not run its destructor. A new member
// anywhere in the class chain changes the size checked here: make sure it owns nothing, then
// update it.
static_assert(Zarodor::Helpers::SizeIs<
              sizeof(Zarodor::Extensions::CustomContainers::CustomContainer), 160>());
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Extensions::CustomContainers::CustomContainer> =
        true;
