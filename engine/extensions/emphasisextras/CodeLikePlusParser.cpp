#include "engine/extensions/emphasisextras/CodeLikePlusParser.h"

#include <string_view>

#include "engine/extensions/emphasisextras/CodeLikePairs.h"
#include "engine/helpers/CharHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/syntax/inlines/EmphasisInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::EmphasisExtras {

using Helpers::CharHelper;

namespace {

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
  const char next = slice.PeekChar(2);

  if (HasNoRoleBetweenBrackets(previous, next)) {
    processor.Emit(NewRunText(processor, slice.Text, slice.Start));
    slice.Start += 2;
    return true;
  }

  // Runs glued to a one-character word are left to the emphasis parser, and noted: the pair
  // they make may be code (`++i and i++`).
  const char beforePrevious = before.size() < 2 ? '\0' : before[before.size() - 2];
  if (IsLoneCharacterWord(next, slice.PeekChar(3)) && !IsWordChar(previous)) {
    Parsers::Inlines::GetLeafState<CodeLikePairs>(processor, *this).NoteOpening(next);
  } else if (IsLoneCharacterWord(previous, beforePrevious) && !IsWordChar(next)) {
    Parsers::Inlines::GetLeafState<CodeLikePairs>(processor, *this)
        .NoteClosing(processor, previous);
  }
  return false;
}

Syntax::Inlines::EmphasisInline* CodeLikePlusParser::CreateInsertion(
    Parsers::InlineProcessor& processor, char delimiterChar, int delimiterCount) const {
  if (delimiterChar != '+' || delimiterCount != 2) return nullptr;
  CodeLikePairs* pairs = Parsers::Inlines::FindLeafState<CodeLikePairs>(processor, *this);
  if (pairs == nullptr || !pairs->Watches()) return nullptr;
  auto* insertion = processor.New<Syntax::Inlines::EmphasisInline>();
  insertion->DelimiterChar = delimiterChar;
  insertion->DelimiterCount = delimiterCount;
  pairs->NoteInsertion(*insertion);
  return insertion;
}

}  // namespace Zarodor::Extensions::EmphasisExtras
