#pragma once

#include <cstdint>
#include <string>

#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/DelimiterType.h"

namespace Zarodor::Parsers {
class InlineParser;
}  // namespace Zarodor::Parsers

namespace Zarodor::Syntax {
class MarkdownDocument;
}  // namespace Zarodor::Syntax

namespace Zarodor::Syntax::Inlines {

class LiteralInline;

/// An unresolved delimiter (an emphasis run, a link bracket): an open container inline that
/// collects what is parsed after it until a post-inline step resolves it. One still present when
/// the tree is rendered is written as its literal text followed by its children.
class DelimiterInline : public ContainerInline {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::DelimiterInline;

  /// The parser that made the delimiter.
  Parsers::InlineParser* Parser;
  DelimiterType Type = DelimiterType::None;
  /// True at creation.
  bool IsActive = true;
  /// For `InlineProcessor::NewDelimiter`: the list of its type that the node's memory returns to
  /// once its leaf is done (it sits in padding: the node is no larger for it).
  std::uint8_t RecycleList = 0;

  /// The delimiter's text as written.
  virtual std::string ToLiteral() const = 0;

  /// Replaces this delimiter by a closed literal of `ToLiteral()` (made in `document`) with this
  /// delimiter's span, line and column; its children follow the literal. Returns what
  /// `ReplaceBy` returns.
  Inline* ReplaceByLiteral(MarkdownDocument& document);

  /// How many delimiters (of any class) the calling thread has constructed so far. The inline
  /// processor compares it with the delimiters it made itself, to know when those are all of a
  /// leaf's.
  static std::uint64_t ConstructedOnThisThread() noexcept;

 protected:
  /// A null parser gives ArgumentNullException "parser".
  explicit DelimiterInline(Parsers::InlineParser* parser);
};

}  // namespace Zarodor::Syntax::Inlines
