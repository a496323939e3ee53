#include "engine/parsers/inlines/AutolinkInlineParser.h"

#include <string_view>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/HtmlHelper.h"
#include "engine/helpers/LinkHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/syntax/inlines/AutolinkInline.h"
#include "engine/syntax/inlines/HtmlInline.h"

namespace Zarodor::Parsers::Inlines {

using Helpers::StringSlice;

namespace {

// The first occurrence of a fixed terminator whose last character lies at or before `end`.
// Comments, processing instructions, CDATA sections and declarations run to their terminator,
// so remembered (see `RememberedSearch`) a leaf full of unterminated ones ("<!--<!--<!--...")
// is not scanned to its end once per "<".
struct TerminatorScan {
  int operator()(std::string_view text, int from, int end) const {
    return StringSlice(text, from, end).IndexOf(Terminator);
  }

  std::string_view Terminator;
};
using TerminatorSearch = RememberedSearch<TerminatorScan>;

struct AutolinkState {
  TerminatorSearch CommentEnd{TerminatorScan{"-->"}};
  TerminatorSearch ProcessingInstructionEnd{TerminatorScan{"?>"}};
  TerminatorSearch CDataEnd{TerminatorScan{"]]>"}};
  TerminatorSearch DeclarationEnd{TerminatorScan{">"}};

  void ResetForLeaf() noexcept {
    CommentEnd.Reset();
    ProcessingInstructionEnd.Reset();
    CDataEnd.Reset();
    DeclarationEnd.Reset();
  }
};

// False when the construct at the slice's "<" is one that runs to a terminator and the leaf holds
// no terminator after it: the tag scan would fail at the leaf's end.
bool MayBeTerminated(AutolinkState& state, const StringSlice& slice) {
  const std::string_view text = slice.Text;
  const int start = slice.Start;
  const int end = slice.End;
  const char second = slice.PeekChar(1);
  if (second == '?') return state.ProcessingInstructionEnd.Find(text, start + 2, end) >= 0;
  if (second != '!') return true;
  const char third = slice.PeekChar(2);
  if (third == '-') {
    if (slice.PeekChar(3) != '-') return true;  // fails at once
    if (slice.PeekChar(4) == '>' || (slice.PeekChar(4) == '-' && slice.PeekChar(5) == '>')) {
      return true;  // "<!-->" and "<!--->"
    }
    return state.CommentEnd.Find(text, start + 4, end) >= 0;
  }
  if (third == '[') {
    if (!slice.Match("<![CDATA[")) return true;
    return state.CDataEnd.Find(text, start + 9, end) >= 0;
  }
  if (third >= 'A' && third <= 'Z') return state.DeclarationEnd.Find(text, start + 3, end) >= 0;
  return true;
}

}  // namespace

AutolinkInlineParser::AutolinkInlineParser() { OpeningCharacters = {U'<'}; }

bool AutolinkInlineParser::Match(InlineProcessor& processor, StringSlice& slice) {
  const StringSlice saved = slice;
  const int start = slice.Start;

  std::string_view link;
  bool isEmail = false;
  if (Helpers::LinkHelper::TryParseAutolink(slice, link, isEmail)) {
    auto* autolink = processor.New<Syntax::Inlines::AutolinkInline>(link);
    autolink->IsEmail = isEmail;
    SetSourceSpan(processor, *autolink, start, slice.Start - 1);
    processor.Emit(autolink);
    return true;
  }

  if (!EnableHtmlParsing) return false;
  slice = saved;
  if (rememberTerminators_ &&
      !MayBeTerminated(GetLeafState<AutolinkState>(processor, *this), slice)) {
    return false;
  }
  std::string_view tag;
  if (!Helpers::HtmlHelper::TryParseHtmlTag(slice, tag)) return false;
  auto* html = processor.New<Syntax::Inlines::HtmlInline>(tag);
  SetSourceSpan(processor, *html, start, slice.Start - 1);
  processor.Emit(html);
  return true;
}

}  // namespace Zarodor::Parsers::Inlines
