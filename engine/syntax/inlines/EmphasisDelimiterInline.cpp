/*
 * Gives an emphasis run its kind, descriptor lookup and literals: `ToLiteral` spells what is left
 * of the run, `AsLiteralInline` uses the run as written.
 */
#include "engine/syntax/inlines/EmphasisDelimiterInline.h"

#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/EmphasisInlineParser.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Syntax::Inlines {

EmphasisDelimiterInline::EmphasisDelimiterInline(Parsers::Inlines::EmphasisInlineParser* parser)
    : DelimiterInline(parser) {
  // Runs after the base constructors and overwrites the kinds they stored.
  SetNodeType(ClassNodeType);
}

Parsers::Inlines::EmphasisDescriptor* EmphasisDelimiterInline::Descriptor() const noexcept {
  // The downcast relies on `Parser` still being the `EmphasisInlineParser` the constructor took.
  return static_cast<const Parsers::Inlines::EmphasisInlineParser*>(Parser)->FindDescriptor(
      DelimiterChar);
}

std::string EmphasisDelimiterInline::ToLiteral() const {
  // Two left of '*' give "**"; a negative count, which would become a huge size in the cast, gives
  // empty text.
  return std::string(static_cast<std::size_t>(DelimiterCount > 0 ? DelimiterCount : 0),
                     DelimiterChar);
}

LiteralInline* EmphasisDelimiterInline::AsLiteralInline(MarkdownDocument& document) const {
  return InPlaceOfThis(document.New<LiteralInline>(Content));
}

LiteralInline* EmphasisDelimiterInline::AsLiteralInline(Parsers::InlineProcessor& processor) const {
  return InPlaceOfThis(processor.New<LiteralInline>(Content));
}

LiteralInline* EmphasisDelimiterInline::InPlaceOfThis(LiteralInline* literal) const {
  literal->Span = Span;
  literal->SetLine(Line());
  literal->SetColumn(Column());
  literal->MarkClosed();
  return literal;
}

}  // namespace Zarodor::Syntax::Inlines
