#include "engine/extensions/alerts/AlertInlineParser.h"

#include <vector>

#include "engine/extensions/alerts/AlertBlock.h"
#include "engine/helpers/TransformedStringCache.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/NodeCapabilities.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"

namespace Zarodor::Extensions::Alerts {

using Helpers::StringSlice;
using Syntax::NodeType;
using Syntax::Capabilities::BlockRole;
using Roles = Syntax::NodeCapability<Syntax::Capabilities::Role>;

namespace {

const Helpers::TransformedStringCache& ClassNames() {
  static const Helpers::TransformedStringCache cache(
      [](std::string_view kind) { return AlertInlineParser::AlertClassName(kind); });
  return cache;
}

bool IsAsciiLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads "[!KIND]" and the blanks after it up to and including the line ending; false when the
// slice does not hold a whole marker line there. `kind` and `afterKind` get their slices.
bool ReadMarkerLine(StringSlice& slice, StringSlice& kind, StringSlice& afterKind) {
  slice.NextChar();
  char c = slice.NextChar();
  const int kindStart = slice.Start;
  while (IsAsciiLetter(c)) c = slice.NextChar();
  const int kindEnd = slice.Start - 1;
  if (c != ']' || kindEnd - kindStart + 1 < 2) return false;
  c = slice.NextChar();
  const int afterStart = slice.Start;
  while (c == ' ' || c == '\t') c = slice.NextChar();
  if (c != '\0' && c != '\n' && c != '\r') return false;
  if (c == '\r') c = slice.NextChar();
  if (c == '\n') slice.NextChar();
  kind = StringSlice(slice.Text, kindStart, kindEnd);
  afterKind = StringSlice(slice.Text, afterStart, slice.Start - 1);
  return true;
}

// Where the last alert of a document took its quote's place. The inline phase walks the
// document forward, so the next quote to replace is never before it: searching from there keeps
// a document of many alerts linear.
struct ReplacementHint {
  int Index = 0;
};
char replacementHintKey = 0;

int IndexOfQuote(Syntax::MarkdownDocument& document, const Syntax::QuoteBlock& quote) {
  auto* hint = document.GetData<ReplacementHint>(&replacementHintKey);
  if (hint == nullptr) {
    hint = document.New<ReplacementHint>();
    document.SetData(&replacementHintKey, hint);
  }
  const auto children = document.Children();
  int index = -1;
  for (int i = hint->Index; i < static_cast<int>(children.size()); ++i) {
    if (children[static_cast<std::size_t>(i)] == &quote) {
      index = i;
      break;
    }
  }
  if (index < 0) index = document.IndexOf(&quote);
  hint->Index = index;
  return index;
}

// Puts `alert` in the quote's place and moves the quote's children into it, in order.
void ReplaceQuote(Syntax::MarkdownDocument& document, Syntax::QuoteBlock& quote,
                  AlertBlock& alert) {
  document.Set(IndexOfQuote(document, quote), &alert);
  const std::vector<Syntax::Block*> children(quote.Children().begin(), quote.Children().end());
  quote.Clear();
  for (Syntax::Block* child : children) alert.Add(child);
}

}  // namespace

AlertInlineParser::AlertInlineParser() { OpeningCharacters = {U'['}; }

std::string AlertInlineParser::AlertClassName(std::string_view kind) {
  std::string name = "markdown-alert-";
  for (char c : kind) name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  return name;
}

Syntax::QuoteBlock* AlertInlineParser::AlertPlaceOf(const Parsers::InlineProcessor& processor) {
  const Syntax::LeafBlock* leaf = processor.Block();
  if (leaf == nullptr) return nullptr;
  Syntax::ContainerBlock* quote = leaf->Parent();
  if (leaf->GetNodeType() != NodeType::ParagraphBlock) {
    // The first term of a definition-list entry was the first line of a paragraph until a
    // definition took that paragraph's lines as terms.
    if (Roles::Of(*leaf) != BlockRole::DefinitionTerm || quote == nullptr ||
        Roles::Of(*quote) != BlockRole::DefinitionItem || (*quote)[0] != leaf) {
      return nullptr;
    }
    quote = quote->Parent();
    if (quote == nullptr || Roles::Of(*quote) != BlockRole::DefinitionList) return nullptr;
    quote = quote->Parent();
  }
  if (quote == nullptr || quote->GetNodeType() != NodeType::QuoteBlock) return nullptr;
  if (Syntax::Is<AlertBlock>(*quote)) return nullptr;
  if (quote->Parent() == nullptr || quote->Parent()->GetNodeType() != NodeType::MarkdownDocument) {
    return nullptr;
  }
  if (processor.Root() != nullptr && processor.Root()->FirstChild() != nullptr) return nullptr;
  return static_cast<Syntax::QuoteBlock*>(quote);
}

bool AlertInlineParser::Match(Parsers::InlineProcessor& processor, StringSlice& slice) {
  if (slice.PeekChar(1) != '!') return false;
  Syntax::QuoteBlock* place = AlertPlaceOf(processor);
  if (place == nullptr) return false;
  const StringSlice saved = slice;
  StringSlice kind;
  StringSlice afterKind;
  if (!ReadMarkerLine(slice, kind, afterKind)) {
    slice = saved;
    return false;
  }

  Syntax::QuoteBlock& quote = *place;
  // A marker line is never a term: the term it was goes, and the entry keeps the others. A
  // paragraph that held nothing but the marker goes too, instead of writing an empty one.
  if (processor.Block()->GetNodeType() != NodeType::ParagraphBlock || slice.IsEmpty()) {
    processor.Block()->RemoveAfterProcessInlines = true;
  }
  auto* alert = processor.New<AlertBlock>(kind);
  alert->TriviaSpaceAfterKind = afterKind;
  alert->Span = quote.Span;
  alert->SetLine(quote.Line());
  alert->SetColumn(quote.Column());
  alert->QuoteChar = quote.QuoteChar;
  auto& attributes =
      Renderers::Html::HtmlAttributesExtensions::GetAttributes(*alert, *processor.Document());
  attributes.AddClass("markdown-alert");
  std::string storage;
  attributes.AddClass(ClassNames().Get(kind.AsSpan(), storage));

  ReplaceQuote(static_cast<Syntax::MarkdownDocument&>(*quote.Parent()), quote, *alert);
  processor.ReplaceParentContainer(&quote, alert);
  return true;
}

}  // namespace Zarodor::Extensions::Alerts
