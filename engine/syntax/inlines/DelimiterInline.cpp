/*
 * Sets up the shared part of every unresolved delimiter, counts constructions per thread, and
 * turns a leftover delimiter into literal text.
 */
#include "engine/syntax/inlines/DelimiterInline.h"

#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Syntax::Inlines {

namespace {

thread_local std::uint64_t constructedDelimiters = 0;

}  // namespace

DelimiterInline::DelimiterInline(Parsers::InlineParser* parser) : Parser(parser) {
  if (parser == nullptr) Helpers::ThrowHelper::ArgumentNullException("parser");
  SetNodeType(ClassNodeType);
  // Reached only with a non-null parser, so a rejected construction is not counted.
  ++constructedDelimiters;
}

std::uint64_t DelimiterInline::ConstructedOnThisThread() noexcept { return constructedDelimiters; }

Inline* DelimiterInline::ReplaceByLiteral(MarkdownDocument& document) {
  // `ToLiteral` returns a temporary string, so the literal gets a copy made through the document.
  auto* literal = document.New<LiteralInline>(document.CopyString(ToLiteral()));
  literal->Span = Span;
  literal->SetLine(Line());
  literal->SetColumn(Column());
  literal->MarkClosed();
  return ReplaceBy(literal, true);
}

}  // namespace Zarodor::Syntax::Inlines
