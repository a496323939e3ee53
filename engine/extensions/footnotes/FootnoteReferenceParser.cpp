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

}  // namespace

FootnoteReferenceParser::FootnoteReferenceParser() { OpeningCharacters = {U'['}; }

bool FootnoteReferenceParser::Match(Parsers::InlineProcessor& processor,
                                    Helpers::StringSlice& slice) {
  if (slice.PeekChar() != '^') return false;
  const int start = slice.Start;
  Helpers::StringSlice probe = slice;
  std::string label;
  Syntax::SourceSpan labelSpan;
  if (!Helpers::LinkHelper::TryParseLabel(probe, label, labelSpan)) return false;
  if (probe.CurrentChar() != '[' || probe.PeekChar() == ']') return false;
  FootnoteLinkReferenceDefinition* definition = FindFootnoteDefinition(*processor.Document, label);
  if (definition == nullptr) return false;

  Inline* reference = FootnoteParser::CreateLinkToFootnote(processor, *definition, nullptr);
  Parsers::Inlines::SetSourceSpan(processor, *reference, start, probe.Start - 1);
  // A reference is a link: the brackets of the links around it become text.
  Parsers::Inlines::LinkInlineParser::MarkOpenersInactive(processor);
  processor.Inline = reference;
  slice.Start = probe.Start;
  return true;
}

}  // namespace Zarodor::Extensions::Footnotes
