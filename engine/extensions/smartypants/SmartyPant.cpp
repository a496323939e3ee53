#include "engine/extensions/smartypants/SmartyPant.h"

#include <array>

#include "engine/parsers/InlineProcessor.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::SmartyPants {

namespace {

// One-character texts of every byte, for the ellipsis's opening character.
constexpr std::array<char, 256> SingleCharacters = [] {
  std::array<char, 256> characters{};
  for (int i = 0; i < 256; ++i) characters[static_cast<std::size_t>(i)] = static_cast<char>(i);
  return characters;
}();

}  // namespace

std::string_view SmartyPant::ToString() const noexcept {
  switch (Type) {
    case SmartyPantType::Quote:
    case SmartyPantType::LeftQuote:
    case SmartyPantType::RightQuote:
      return "'";
    case SmartyPantType::DoubleQuote:
    case SmartyPantType::LeftDoubleQuote:
      // An opening pair of single quotes that pairs with nothing reads as one straight double
      // quote, the quote it stands for.
      return "\"";
    case SmartyPantType::RightDoubleQuote:
      // A closing pair is given back as written: "''" also ends a word as two apostrophes.
      return OpeningCharacter == '\'' ? "''" : "\"";
    case SmartyPantType::LeftAngleQuote:
      return "<<";
    case SmartyPantType::RightAngleQuote:
      return ">>";
    case SmartyPantType::Dash2:
    case SmartyPantType::Dash3:
      return "--";
    case SmartyPantType::Ellipsis:
      if (OpeningCharacter == '\0') return {};
      return {&SingleCharacters[static_cast<unsigned char>(OpeningCharacter)], 1};
  }
  return {};
}

Syntax::Inlines::LiteralInline* SmartyPant::AsLiteralInline(
    Syntax::MarkdownDocument& document) const {
  return InPlaceOfThis(document.New<Syntax::Inlines::LiteralInline>(ToString()));
}

Syntax::Inlines::LiteralInline* SmartyPant::AsLiteralInline(
    Parsers::InlineProcessor& processor) const {
  return InPlaceOfThis(processor.New<Syntax::Inlines::LiteralInline>(ToString()));
}

Syntax::Inlines::LiteralInline* SmartyPant::InPlaceOfThis(
    Syntax::Inlines::LiteralInline* literal) const {
  literal->Span = Span;
  literal->SetLine(Line());
  literal->SetColumn(Column());
  return literal;
}

}  // namespace Zarodor::Extensions::SmartyPants
