#pragma once

#include <cstdint>
#include <string>

#include "engine/helpers/Arena.h"
#include "engine/helpers/SizeIs.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/inlines/DelimiterInline.h"

namespace Zarodor::Parsers::Inlines {
class EmphasisDescriptor;
class EmphasisInlineParser;
}  // namespace Zarodor::Parsers::Inlines

namespace Zarodor::Parsers {
class InlineProcessor;
}  // namespace Zarodor::Parsers

namespace Zarodor::Syntax::Inlines {

/// An unresolved emphasis run.
class EmphasisDelimiterInline : public DelimiterInline {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::EmphasisDelimiterInline;

  /// A null parser gives ArgumentNullException "parser".
  explicit EmphasisDelimiterInline(Parsers::Inlines::EmphasisInlineParser* parser);

  char DelimiterChar = '\0';
  /// Characters left in the run.
  int DelimiterCount = 0;
  /// The run's length as written, modulo 3: the rule of three needs no more of it, whatever
  /// was consumed since.
  std::uint8_t RunLengthModulo3 = 0;
  /// The run as written.
  Helpers::StringSlice Content;

  /// The descriptor of `DelimiterChar` in the parser that made the run: looked up, not kept,
  /// since the nodes of a long run of delimiters are what its paragraph's memory holds most.
  Parsers::Inlines::EmphasisDescriptor* Descriptor() const noexcept;

  /// `DelimiterChar` repeated `DelimiterCount` times.
  std::string ToLiteral() const override;

  /// A new closed literal of `Content` with this delimiter's span, line and column, made in
  /// `document` and not inserted anywhere.
  LiteralInline* AsLiteralInline(MarkdownDocument& document) const;
  /// The same literal, made where `processor` makes the current leaf's nodes, so that on the
  /// staged road it goes with them.
  LiteralInline* AsLiteralInline(Parsers::InlineProcessor& processor) const;

 private:
  // Gives `literal` this delimiter's span, line and column, and closes it.
  LiteralInline* InPlaceOfThis(LiteralInline* literal) const;
};

}  // namespace Zarodor::Syntax::Inlines

// Holds only views and tree links (its store, if any, is the arena's): the arena need not run
// its destructor.
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::Inlines::EmphasisDelimiterInline> =
        true;
static_assert(
    Zarodor::Helpers::SizeIs<sizeof(Zarodor::Syntax::Inlines::EmphasisDelimiterInline), 120>());
