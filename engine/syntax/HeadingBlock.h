#pragma once

#include <cstdint>
#include <limits>

#include "engine/helpers/NewLine.h"
#include "engine/helpers/SizeIs.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/LeafBlock.h"

namespace Zarodor::Syntax {

/// An ATX ('#') or setext (underlined) heading; its inlines are parsed.
class HeadingBlock : public LeafBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::HeadingBlock;

  /// Trivia of a heading.
  struct TriviaProperties {
    /// The white space after the run of '#'.
    Helpers::StringSlice TriviaAfterAtxHeaderChar;
    /// The line ending of the paragraph a setext heading was made from.
    Helpers::NewLine SetextNewline = Helpers::NewLine::None;
  };

  explicit HeadingBlock(Parsers::BlockParser* parser = nullptr) noexcept : LeafBlock(parser) {
    ProcessInlines = true;
    SetNodeType(ClassNodeType);
  }

  /// Length of a setext underline.
  int HeaderCharCount = 0;
  /// 1 to 6 as the parsers make them (at most `MaxLevel`). Small, like the two fields after it,
  /// so that the four fit one word after the leaf's fields: a document may hold a heading for
  /// every few bytes of its text.
  std::int16_t Level = 0;
  /// '#' for ATX headings; '\0' for setext headings.
  char HeaderChar = '\0';
  bool IsSetext = false;

  /// The largest level a heading can hold.
  static constexpr int MaxLevel = std::numeric_limits<std::int16_t>::max();

  /// Empty without a trivia record.
  Helpers::StringSlice TriviaAfterAtxHeaderChar() const {
    const auto* trivia = TryGetDerivedTrivia<TriviaProperties>();
    return trivia == nullptr ? Helpers::StringSlice::Empty : trivia->TriviaAfterAtxHeaderChar;
  }
};

}  // namespace Zarodor::Syntax

// Holds only views, numbers and links; its store, events and line arrays are the arena's
// once Arena::New made it there: the arena need not run its destructor. A new member anywhere in
// the class chain changes the size checked here: make sure it owns nothing, then update it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Syntax::HeadingBlock), 104>());
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::HeadingBlock> = true;
