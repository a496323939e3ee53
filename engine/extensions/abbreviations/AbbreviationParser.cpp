#include "engine/extensions/abbreviations/AbbreviationParser.h"

#include <string>

#include "engine/extensions/abbreviations/Abbreviation.h"
#include "engine/extensions/abbreviations/AbbreviationHelper.h"
#include "engine/extensions/abbreviations/AbbreviationMatcher.h"
#include "engine/helpers/CharHelper.h"
#include "engine/helpers/LinkHelper.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Extensions::Abbreviations {

using Helpers::CharHelper;
using Helpers::StringSlice;
using Parsers::BlockState;

namespace {

// The label as a view of its source text where it reads the same there (the common case), else
// of a copy in the document's arena.
std::string_view StoredLabel(Syntax::MarkdownDocument& document, std::string_view text,
                             std::string_view label, const Syntax::SourceSpan& span) {
  if (span.Start >= 0 && static_cast<std::size_t>(span.Start) + label.size() <= text.size()) {
    const std::string_view source = text.substr(static_cast<std::size_t>(span.Start), label.size());
    if (source == label) return source;
  }
  return document.CopyString(label);
}

constexpr bool IsNameJoiner(char c) { return c == '_' || c == ':'; }

/// The end of the run of '_' or ':' at `position`, read past the literal's end. When a letter or
/// digit stands there ("HTML_ID", "HTML::Parser", "HTML:8080"), the joiners make one name of the
/// label and what follows, whichever other parsers happen to end the literal at them.
std::size_t JoinerRunEnd(std::string_view text, int position) {
  auto i = static_cast<std::size_t>(position);
  while (i < text.size() && IsNameJoiner(text[i])) ++i;
  return i;
}

}  // namespace

AbbreviationParser::AbbreviationParser() { OpeningCharacters = {U'*'}; }

BlockState AbbreviationParser::TryOpen(Parsers::BlockProcessor& processor) {
  if (processor.IsCodeIndent()) return BlockState::None;
  StringSlice line = processor.Line();
  const int start = line.Start;
  if (line.NextChar() != '[') return BlockState::None;
  std::string label;
  Syntax::SourceSpan labelSpan;
  if (!Helpers::LinkHelper::TryParseLabel(line, label, labelSpan) || line.CurrentChar() != ':') {
    return BlockState::None;
  }
  line.NextChar();
  line.Trim();

  Syntax::MarkdownDocument* document = processor.Document();
  AbbreviationDictionary::Definition definition;
  definition.Label = StoredLabel(*document, line.Text, label, labelSpan);
  definition.Text = line;
  definition.LabelSpan = labelSpan;
  definition.Start = start;
  definition.Line = processor.LineIndex();
  definition.Column = processor.Column();

  const bool first = AbbreviationHelper::GetAbbreviations(document) == nullptr;
  AbbreviationDictionary& abbreviations = AbbreviationHelper::GetOrCreateAbbreviations(*document);
  abbreviations.Define(this, definition);
  if (first) {
    abbreviations.InlinesBeginSubscription = document->ProcessInlinesBegin().Subscribe(
        &AbbreviationParser::DocumentOnProcessInlinesBegin);
  }
  return BlockState::BreakDiscard;
}

void AbbreviationParser::DocumentOnProcessInlinesBegin(Parsers::InlineProcessor& processor,
                                                       Syntax::Inlines::Inline* /*inl*/) {
  Syntax::MarkdownDocument* document = processor.Document();
  AbbreviationDictionary* abbreviations = AbbreviationHelper::GetAbbreviations(document);
  if (abbreviations == nullptr) return;
  document->ProcessInlinesBegin().Unsubscribe(abbreviations->InlinesBeginSubscription);

  // The document's arena keeps it for the whole phase; a lone pointer fits in the hook itself.
  AbbreviationMatcher* matcher = document->New<AbbreviationMatcher>(*abbreviations);
  processor.AddLiteralPostMatch([matcher](Parsers::InlineProcessor& p, StringSlice& slice) {
    matcher->LiteralPostMatch(p, slice);
  });
}

bool AbbreviationParser::IsValidAbbreviationEnding(std::string_view match,
                                                   const StringSlice& content, int matchIndex) {
  const std::string_view text = content.Text;
  const int last = content.End + 1;
  for (int i = matchIndex + static_cast<int>(match.size()); i <= last;) {
    const char c = i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : '\0';
    if (static_cast<unsigned char>(c) >= 0x80) {
      return CharHelper::IsWhitespace(
          CharHelper::DecodeUtf8(text, static_cast<std::size_t>(i)).CodePoint);
    }
    if (CharHelper::IsWhitespace(c)) return true;
    if (!CharHelper::IsAsciiPunctuationOrZero(c)) return false;
    if (IsNameJoiner(c)) {
      const std::size_t runEnd = JoinerRunEnd(text, i);
      if (runEnd < text.size() && CharHelper::IsAsciiLetterOrDigit(text[runEnd])) return false;
      // The rest of the run is punctuation too.
      i = static_cast<int>(runEnd);
      continue;
    }
    ++i;
  }
  return true;
}

}  // namespace Zarodor::Extensions::Abbreviations
