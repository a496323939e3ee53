#include "engine/syntax/inlines/EmphasisDelimiterInline.h"

#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Syntax::Inlines {

EmphasisDelimiterInline::EmphasisDelimiterInline(Parsers::InlineParser* parser,
                                                 Parsers::Inlines::EmphasisDescriptor* descriptor)
    : DelimiterInline(parser), Descriptor(descriptor) {
  SetNodeType(ClassNodeType);
}

std::string EmphasisDelimiterInline::ToLiteral() const {
  return std::string(static_cast<std::size_t>(DelimiterCount > 0 ? DelimiterCount : 0),
                     DelimiterChar);
}

LiteralInline* EmphasisDelimiterInline::AsLiteralInline(MarkdownDocument& document) const {
  auto* literal = document.New<LiteralInline>(Content);
  literal->Span = Span;
  literal->SetLine(Line());
  literal->SetColumn(Column());
  literal->MarkClosed();
  return literal;
}

}  // namespace Zarodor::Syntax::Inlines
