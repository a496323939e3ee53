#include "engine/extensions/mathematics/MathInlineParser.h"

#include "engine/extensions/mathematics/MathInline.h"
#include "engine/helpers/CharHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Extensions::Mathematics {

using Helpers::CharHelper;
using Helpers::StringSlice;

namespace {

/// The default class copied into the document once per parse: its formulas point to it. Kept
/// in the document's data under the parser, not in a leaf state, whose slot every other parser's
/// state lookup would then have to step over.
struct DefaultClassCopy {
  std::string_view Class;
};

const std::string_view* DefaultClassOf(Syntax::MarkdownDocument& document,
                                       const MathInlineParser& parser) {
  if (auto* copy = document.GetData<DefaultClassCopy>(&parser)) return &copy->Class;
  auto* copy =
      document.New<DefaultClassCopy>(DefaultClassCopy{document.CopyString(parser.DefaultClass)});
  document.SetData(&parser, copy);
  return &copy->Class;
}

/// The closing '$' of a command substitution refused in the current leaf: it was a shell's
/// dollar too, so it opens no formula of its own.
struct RefusedCloserLeafState {
  int Position = -1;

  void ResetForLeaf() { Position = -1; }
};

bool IsRefusedCloser(Parsers::InlineProcessor& processor, const MathInlineParser& parser,
                     int position) {
  const auto* state = Parsers::Inlines::FindLeafState<RefusedCloserLeafState>(processor, parser);
  return state != nullptr && state->Position == position;
}

struct Category {
  bool Space = false;
  bool Punctuation = false;
};

// '\0' (the end of the text) counts as white space.
Category Classify(char32_t c) {
  Category category;
  CharHelper::CheckUnicodeCategory(c, category.Space, category.Punctuation);
  return category;
}

char32_t CodePointAt(std::string_view text, int position) {
  return CharHelper::DecodeUtf8(text, static_cast<std::size_t>(position)).CodePoint;
}

char32_t CodePointBefore(std::string_view text, int position) {
  return CharHelper::DecodeUtf8Before(text, static_cast<std::size_t>(position)).CodePoint;
}

// Where a formula's closing run was found.
struct Closing {
  int Start = -1;  // -1: none on this line
  int Count = 0;
  int SpaceStart = -1;  // start of the spaces and tabs right before it, or -1
};

// From `position` (the content's start) to the first run of at least `openCount` delimiters
// that is not escaped; a line end or the end of the text stops the search.
Closing FindClosing(std::string_view text, int position, char delimiter, int openCount) {
  Closing closing;
  char previous = delimiter;
  int spaceStart = -1;
  const int end = static_cast<int>(text.size());
  while (position < end) {
    const char c = text[static_cast<std::size_t>(position)];
    if (c == '\r' || c == '\n') return closing;
    if (previous == '\\') {
      spaceStart = -1;
    } else if (c == ' ' || c == '\t') {
      if (spaceStart < 0) spaceStart = position;
    } else if (c == delimiter) {
      const int runStart = position;
      while (position < end && text[static_cast<std::size_t>(position)] == delimiter) ++position;
      if (position - runStart >= openCount) {
        closing.Start = runStart;
        closing.Count = position - runStart;
        closing.SpaceStart = spaceStart;
        return closing;
      }
      // A shorter run is content.
      spaceStart = -1;
      previous = delimiter;
      continue;
    } else {
      spaceStart = -1;
    }
    previous = c;
    ++position;
  }
  return closing;
}

// Whether the text from `start` up to `end` (exclusive) holds a ')' with no '(' before it.
bool HasUnmatchedClose(std::string_view text, int start, int end) {
  int open = 0;
  for (int i = start; i < end; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c == '(') {
      ++open;
    } else if (c == ')' && --open < 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

MathInlineParser::MathInlineParser() { OpeningCharacters = {U'$'}; }

bool MathInlineParser::Match(Parsers::InlineProcessor& processor, StringSlice& slice) {
  const std::string_view text = slice.Text.substr(0, static_cast<std::size_t>(slice.End + 1));
  const int openStart = slice.Start;
  const char delimiter = slice.CurrentChar();

  if (IsRefusedCloser(processor, *this, openStart)) return false;
  const char32_t before = CodePointBefore(text, openStart);
  // "_$name$" is an identifier (a shell or template variable), not a formula.
  if (before == static_cast<unsigned char>(delimiter) || before == U'_') return false;
  const int openCount = slice.PeekChar(1) == delimiter ? 2 : 1;
  const int afterOpen = openStart + openCount;

  const Category beforeCategory = Classify(before);
  if (!beforeCategory.Space && !beforeCategory.Punctuation) return false;
  const char32_t afterOpenChar = CodePointAt(text, afterOpen);
  const bool openedBySpace = Classify(afterOpenChar).Space;

  int contentStart = afterOpen;
  while (contentStart <= slice.End && (text[static_cast<std::size_t>(contentStart)] == ' ' ||
                                       text[static_cast<std::size_t>(contentStart)] == '\t')) {
    ++contentStart;
  }

  const Closing closing = FindClosing(text, contentStart, delimiter, openCount);
  if (closing.Start < 0) return false;
  const int closeEnd = closing.Start + closing.Count - 1;

  // A closing run right at the content's start follows the opening run, not the spaces.
  const char32_t beforeClose = closing.Start == contentStart ? static_cast<unsigned char>(delimiter)
                                                             : CodePointBefore(text, closing.Start);
  const bool closedBySpace = Classify(beforeClose).Space;
  const char32_t afterCloseChar = CodePointAt(text, closeEnd + 1);
  const Category afterClose = Classify(afterCloseChar);
  if (closedBySpace != openedBySpace) return false;
  // "${a} ... ${b}" is two template substitutions, not a formula between their dollars.
  if (afterOpenChar == U'{' && afterCloseChar == U'{') return false;
  // A '$' that opens a command substitution after text with a stray ')' ("$(dirname $0)/$(...)")
  // closes no formula; after a formula ("$f$(x)") it does.
  if (afterCloseChar == U'(' && HasUnmatchedClose(text, contentStart, closing.Start)) return false;
  // "$(pwd)/$(ls)": a pair opened by "$(" whose closing '$' runs on into a path, a word or
  // another substitution is two shell dollars. A formula such as "$(i, j)$" ends before white
  // space or other punctuation.
  const bool opensSubstitution = openCount == 1 && afterOpenChar == U'(';
  const bool endsFormula = (afterClose.Space || afterClose.Punctuation) && afterCloseChar != U'(' &&
                           afterCloseChar != U'/';
  if (opensSubstitution && !endsFormula) {
    Parsers::Inlines::GetLeafState<RefusedCloserLeafState>(processor, *this).Position =
        closing.Start;
    return false;
  }
  if (!afterClose.Space && !afterClose.Punctuation) return false;

  // Spaces before the closing run are dropped; a closing run longer than the opening one gives
  // its first characters to the content.
  const int contentEnd =
      closedBySpace && closing.SpaceStart > 0 ? closing.SpaceStart - 1 : closeEnd - openCount;

  auto* math = processor.New<MathInline>();
  math->Delimiter = delimiter;
  math->DelimiterCount = static_cast<std::uint8_t>(openCount);
  math->Content = StringSlice(slice.Text, contentStart, contentEnd);
  Parsers::Inlines::SetSourceSpan(processor, *math, openStart, closeEnd);
  if (!DefaultClass.empty()) math->DefaultClass = DefaultClassOf(*processor.Document(), *this);
  processor.Emit(math);
  slice.Start = closeEnd + 1;
  return true;
}

}  // namespace Zarodor::Extensions::Mathematics
