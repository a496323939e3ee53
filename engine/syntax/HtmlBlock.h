#pragma once

#include <cstdint>

#include "engine/helpers/SizeIs.h"
#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Syntax {

/// The kind of an HTML block, from its start condition.
enum class HtmlBlockType : std::int32_t {
  DocumentType = 0,
  CData = 1,
  Comment = 2,
  ProcessingInstruction = 3,
  ScriptPreOrStyle = 4,
  InterruptingBlock = 5,
  NonInterruptingBlock = 6,
};

/// Raw HTML taken verbatim; its inlines are not parsed.
class HtmlBlock : public LeafBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::HtmlBlock;

  explicit HtmlBlock(Parsers::BlockParser* parser = nullptr) noexcept : LeafBlock(parser) {
    SetNodeType(ClassNodeType);
  }

  HtmlBlockType Type = HtmlBlockType::DocumentType;
};

}  // namespace Zarodor::Syntax

// Holds only views, numbers and links; its store, events and line arrays are the arena's
// once Arena::New made it there: the arena need not run its destructor. A new member anywhere in
// the class chain changes the size checked here: make sure it owns nothing, then update it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Syntax::HtmlBlock), 104>());
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::HtmlBlock> = true;
