#include "engine/extensions/emphasisextras/CodeLikePlusParser.h"

#include <string_view>

#include "engine/helpers/CharHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::EmphasisExtras {

using Helpers::CharHelper;

namespace {

constexpr bool IsWordChar(char c) noexcept {
  return CharHelper::IsAsciiLetterOrDigit(c) || c == '_';
}

// `near` is a letter or digit standing alone as a word: `far`, beyond it, neither continues
// the word nor is another '+' wrapping it.
constexpr bool IsLoneCharacterWord(char near, char far) noexcept {
  return CharHelper::IsAsciiLetterOrDigit(near) && !IsWordChar(far) && far != '+';
}

// Whether the run between `previous` and `next` could open or close an insertion by the
// flanking rules, but neither once its opening needs text after it and its closing text before
// it: a closing bracket is no text to insert, nor an opening one text to end on.
bool HasNoRoleBetweenBrackets(char previous, char next) {
  bool canOpen = false;
  bool canClose = false;
  CharHelper::CheckOpenCloseDelimiter(static_cast<unsigned char>(previous),
                                      static_cast<unsigned char>(next),
                                      /*enableWithinWord=*/false, canOpen, canClose);
  if (!canOpen && !canClose) return false;
  const bool opens = canOpen && next != ')' && next != ']' && next != '}';
  const bool closes = canClose && previous != '(' && previous != '[' && previous != '{';
  return !opens && !closes;
}

}  // namespace

CodeLikePlusParser::CodeLikePlusParser() { OpeningCharacters = {U'+'}; }

bool CodeLikePlusParser::Match(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) {
  const std::string_view before = processor.TextBefore(slice);
  const char previous = before.empty() ? '\0' : before.back();
  if (previous == '+' || slice.PeekChar() != '+' || slice.PeekChar(2) == '+') return false;
  const char beforePrevious = before.size() < 2 ? '\0' : before[before.size() - 2];
  const char next = slice.PeekChar(2);
  const char afterNext = slice.PeekChar(3);

  const bool gluedToLoneCharacter =
      (IsLoneCharacterWord(previous, beforePrevious) && !IsWordChar(next)) ||
      (IsLoneCharacterWord(next, afterNext) && !IsWordChar(previous));
  if (!gluedToLoneCharacter && !HasNoRoleBetweenBrackets(previous, next)) return false;

  const int start = slice.Start;
  auto* text = processor.New<Syntax::Inlines::LiteralInline>(
      Helpers::StringSlice(slice.Text, start, start + 1));
  Parsers::Inlines::SetSourceSpan(processor, *text, start, start + 1);
  processor.Emit(text);
  slice.Start = start + 2;
  return true;
}

}  // namespace Zarodor::Extensions::EmphasisExtras
