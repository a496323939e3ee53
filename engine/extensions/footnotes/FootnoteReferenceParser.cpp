#include "engine/extensions/footnotes/FootnoteReferenceParser.h"

#include <string>

#include "engine/extensions/footnotes/FootnoteLinkReferenceDefinition.h"
#include "engine/extensions/footnotes/FootnoteParser.h"
#include "engine/helpers/LinkHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/parsers/inlines/LinkInlineParser.h"
#include "engine/syntax/LinkReferenceDefinitionExtensions.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::Footnotes {

using Syntax::Inlines::Inline;

namespace {

// The footnote definition that `label` names, or null.
FootnoteLinkReferenceDefinition* FindFootnoteDefinition(Syntax::MarkdownDocument& document,
                                                        std::string_view label) {
  Syntax::LinkReferenceDefinition* definition = nullptr;
  if (!Syntax::LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(document, label,
                                                                                definition)) {
    return nullptr;
  }
  return Syntax::As<FootnoteLinkReferenceDefinition>(definition);
}

// Reads the label of a reference "[^label]" at `probe`, moving past it; false when there is
// none there.
bool ReadReferenceLabel(Helpers::StringSlice& probe, std::string& label) {
  if (probe.CurrentChar() != '[' || probe.PeekChar() != '^') return false;
  Syntax::SourceSpan labelSpan;
  return Helpers::LinkHelper::TryParseLabel(probe, label, labelSpan);
}

// "Amazing![^1]": the '!' before a reference ends the sentence and is text. The link parser
// would read it as an image's mark and drop it, since a footnote shows no image.
bool MatchMarkBeforeReference(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) {
  const int start = slice.Start;
  Helpers::StringSlice probe = slice;
  probe.NextChar();
  std::string label;
  if (!ReadReferenceLabel(probe, label)) return false;
  if (FindFootnoteDefinition(*processor.Document(), label) == nullptr) return false;

  auto* mark =
      processor.New<Syntax::Inlines::LiteralInline>(Helpers::StringSlice(slice.Text, start, start));
  Parsers::Inlines::SetSourceSpan(processor, *mark, start, start);
  processor.Emit(mark);
  slice.Start = start + 1;
  return true;
}

// Whether the link parser would read the brackets just read, `label` and what follows them
// (`after`), as one shortcut reference too. A '(' may open a link's address and "[]" is a
// collapsed reference: both are the link parser's. A code span, raw HTML or an autolink in the
// text may hold a ']' that does not close the bracket: such a label is the link parser's too.
bool ReadsAsReference(std::string_view label, const Helpers::StringSlice& after) {
  if (label.find_first_of("`<") != std::string_view::npos) return false;
  const char next = after.CurrentChar();
  return next != '(' && !(next == '[' && after.PeekChar() == ']');
}

}  // namespace

FootnoteReferenceParser::FootnoteReferenceParser() { OpeningCharacters = {U'[', U'!'}; }

bool FootnoteReferenceParser::Match(Parsers::InlineProcessor& processor,
                                    Helpers::StringSlice& slice) {
  if (slice.CurrentChar() == '!') return MatchMarkBeforeReference(processor, slice);
  const int start = slice.Start;
  Helpers::StringSlice probe = slice;
  std::string label;
  if (!ReadReferenceLabel(probe, label) || !ReadsAsReference(label, probe)) return false;
  FootnoteLinkReferenceDefinition* definition =
      FindFootnoteDefinition(*processor.Document(), label);
  if (definition == nullptr) return false;

  Inline* reference = FootnoteParser::CreateLinkToFootnote(processor, *definition, nullptr);
  Parsers::Inlines::SetSourceSpan(processor, *reference, start, probe.Start - 1);
  // A reference is a link: the brackets of the links around it become text.
  Parsers::Inlines::LinkInlineParser::MarkOpenersInactive(processor);
  processor.Emit(reference);
  slice.Start = probe.Start;
  return true;
}

}  // namespace Zarodor::Extensions::Footnotes
