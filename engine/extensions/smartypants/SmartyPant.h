#pragma once

#include <string_view>

#include "engine/extensions/smartypants/SmartyPantType.h"
#include "engine/helpers/Arena.h"
#include "engine/syntax/inlines/LeafInline.h"

namespace Zarodor::Parsers {
class InlineProcessor;
}  // namespace Zarodor::Parsers

namespace Zarodor::Syntax {
class MarkdownDocument;
namespace Inlines {
class LiteralInline;
}  // namespace Inlines
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::SmartyPants {

/// A typographic token: a quote, a pair of angle brackets, an ellipsis or a dash run.
class SmartyPant : public Syntax::Inlines::LeafInline {
 public:
  SmartyPantType Type = SmartyPantType::Quote;

  /// The first character of the token as written: ' " < > . or -.
  char OpeningCharacter = '\0';

  /// The token as plain text: what an unpaired quote falls back to (an opening pair of single
  /// quotes comes back as one double quote, a closing pair as the two quotes; an ellipsis gives its
  /// opening character alone).
  std::string_view ToString() const noexcept;

  /// A literal of `ToString()` with this node's span, line and column, made in `document`.
  Syntax::Inlines::LiteralInline* AsLiteralInline(Syntax::MarkdownDocument& document) const;
  /// The same literal, made where `processor` makes the current leaf's nodes, so that on the
  /// staged road it goes with them.
  Syntax::Inlines::LiteralInline* AsLiteralInline(Parsers::InlineProcessor& processor) const;

 private:
  // Gives `literal` this node's span, line and column.
  Syntax::Inlines::LiteralInline* InPlaceOfThis(Syntax::Inlines::LiteralInline* literal) const;
};

}  // namespace Zarodor::Extensions::SmartyPants

// Holds only plain values and tree links: the arena need not run its destructor.
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Extensions::SmartyPants::SmartyPant> = true;
