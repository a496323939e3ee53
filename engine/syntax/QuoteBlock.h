#pragma once

#include <vector>

#include "engine/helpers/NewLine.h"
#include "engine/helpers/SizeIs.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/ContainerBlock.h"

namespace Zarodor::Syntax {

/// Trivia of one line a block quote saw.
struct QuoteBlockLine {
  /// The line carried the quote marker.
  bool HasQuoteChar = false;
  /// A space followed the marker.
  bool HasSpaceAfterQuoteChar = false;
  Helpers::NewLine NewLine = Helpers::NewLine::None;
  /// White space before the marker.
  Helpers::StringSlice TriviaBefore;
  /// The rest of the line when it is only white space, else empty.
  Helpers::StringSlice TriviaAfter;
};

/// A block quote.
class QuoteBlock : public ContainerBlock {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::QuoteBlock;

  explicit QuoteBlock(Parsers::BlockParser* parser = nullptr) : ContainerBlock(parser) {
    SetNodeType(ClassNodeType);
  }

  /// The marker character ('>').
  char QuoteChar = '\0';

  /// The per-line trivia (the quote's derived trivia record), created on first use.
  std::vector<QuoteBlockLine>& QuoteLines() {
    return GetOrSetDerivedTrivia<std::vector<QuoteBlockLine>>();
  }
};

}  // namespace Zarodor::Syntax

// Holds only views, numbers and tree links; its store, events and child array are the
// arena's once Arena::New made it there: the arena need not run its destructor. A new member
// anywhere in the class chain changes the size checked here: make sure it owns nothing, then update
// it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Syntax::QuoteBlock), 96>());
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::QuoteBlock> = true;
