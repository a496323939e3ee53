#pragma once

#include <string>

#include "engine/helpers/Arena.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/inlines/DelimiterInline.h"

namespace Zarodor::Parsers::Inlines {
class EmphasisDescriptor;
}  // namespace Zarodor::Parsers::Inlines

namespace Zarodor::Syntax::Inlines {

/// An unresolved emphasis run.
class EmphasisDelimiterInline : public DelimiterInline {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::EmphasisDelimiterInline;

  /// A null parser gives ArgumentNullException "parser".
  EmphasisDelimiterInline(Parsers::InlineParser* parser,
                          Parsers::Inlines::EmphasisDescriptor* descriptor);

  char DelimiterChar = '\0';
  /// Characters left in the run.
  int DelimiterCount = 0;
  /// The run's length as written: the rule of three counts it, whatever was consumed since.
  int RunLength = 0;
  Parsers::Inlines::EmphasisDescriptor* Descriptor = nullptr;
  /// The run as written.
  Helpers::StringSlice Content;

  /// `DelimiterChar` repeated `DelimiterCount` times.
  std::string ToLiteral() const override;

  /// A new closed literal of `Content` with this delimiter's span, line and column, made in
  /// `document` and not inserted anywhere.
  LiteralInline* AsLiteralInline(MarkdownDocument& document) const;
};

}  // namespace Zarodor::Syntax::Inlines

// Holds only views and tree links (its store, if any, is the arena's): the arena need not run
// its destructor.
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::Inlines::EmphasisDelimiterInline> =
        true;
