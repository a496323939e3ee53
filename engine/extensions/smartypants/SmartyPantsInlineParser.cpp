#include "engine/extensions/smartypants/SmartyPantsInlineParser.h"

#include <string_view>

#include "engine/extensions/smartypants/SmartyPant.h"
#include "engine/helpers/CharHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::SmartyPants {

using Helpers::CharHelper;
using Helpers::StringSlice;
using Parsers::InlineProcessor;
using Syntax::Inlines::ContainerInline;
using Syntax::Inlines::Inline;
using Syntax::Inlines::LiteralInline;

namespace {

// The quote kind of an opening or closing type: 0 single, 1 double, 2 angle; -1 for the rest.
int QuoteKind(SmartyPantType type) {
  switch (type) {
    case SmartyPantType::LeftQuote:
    case SmartyPantType::RightQuote:
      return 0;
    case SmartyPantType::LeftDoubleQuote:
    case SmartyPantType::RightDoubleQuote:
      return 1;
    case SmartyPantType::LeftAngleQuote:
    case SmartyPantType::RightAngleQuote:
      return 2;
    default:
      return -1;
  }
}

bool IsOpeningQuote(SmartyPantType type) {
  return type == SmartyPantType::LeftQuote || type == SmartyPantType::LeftDoubleQuote ||
         type == SmartyPantType::LeftAngleQuote;
}

// The token at the slice's start: its type and length, or false when there is none.
bool ScanToken(const StringSlice& slice, SmartyPantType& type, int& length) {
  length = 1;
  switch (slice.CurrentChar()) {
    case '\'':
      if (slice.PeekChar() == '\'') {
        length = 2;
        type = SmartyPantType::DoubleQuote;
      } else {
        type = SmartyPantType::Quote;
      }
      return true;
    case '"':
      type = SmartyPantType::DoubleQuote;
      return true;
    case '<':
      length = 2;
      type = SmartyPantType::LeftAngleQuote;
      return slice.PeekChar() == '<';
    case '>':
      length = 2;
      type = SmartyPantType::RightAngleQuote;
      return slice.PeekChar() == '>';
    case '.':
      length = 3;
      type = SmartyPantType::Ellipsis;
      return slice.PeekChar() == '.' && slice.PeekChar(2) == '.';
    default:
      return false;
  }
}

// What the token becomes between `before` and `after`, or false when it stays text: a quote
// must open or close but not both; angle quotes and the ellipsis only one way.
bool ResolveToken(SmartyPantType& type, char32_t before, char32_t after) {
  bool canOpen = false;
  bool canClose = false;
  CharHelper::CheckOpenCloseDelimiter(before, after, /*enableWithinWord=*/false, canOpen, canClose);
  const bool opens = canOpen && !canClose;
  const bool closes = canClose && !canOpen;
  switch (type) {
    case SmartyPantType::Quote:
      if (opens) type = SmartyPantType::LeftQuote;
      if (closes) type = SmartyPantType::RightQuote;
      return opens || closes;
    case SmartyPantType::DoubleQuote:
      if (opens) type = SmartyPantType::LeftDoubleQuote;
      if (closes) type = SmartyPantType::RightDoubleQuote;
      return opens || closes;
    case SmartyPantType::LeftAngleQuote:
      return opens;
    case SmartyPantType::RightAngleQuote:
    case SmartyPantType::Ellipsis:
      return closes;
    default:
      return false;
  }
}

// Whether the character at `index` of `text` was escaped: an odd run of backslashes stands
// before it. An escaped dash is text that only joined the literal of the dashes after it.
bool IsEscaped(std::string_view text, std::size_t index) noexcept {
  std::size_t backslashes = 0;
  while (backslashes < index && text[index - backslashes - 1] == '\\') ++backslashes;
  return backslashes % 2 == 1;
}

// The offset in `content` of the first run of two dashes that starts with no escaped dash, or
// npos.
std::size_t FindDashRun(const StringSlice& content) noexcept {
  const std::string_view span = content.AsSpan();
  std::size_t found = span.find("--");
  while (found != std::string_view::npos &&
         IsEscaped(content.Text, static_cast<std::size_t>(content.Start) + found)) {
    found = span.find("--", found + 1);
  }
  return found;
}

void ReplaceByLiteral(InlineProcessor& processor, SmartyPant& quote) {
  quote.ReplaceBy(quote.AsLiteralInline(processor));
}

}  // namespace

void SmartyPantsInlineParser::ListSmartyPants::ResetForLeaf() {
  Quotes.clear();
  HasDash = false;
  leaf_ = nullptr;
  subscription_ = 0;
  fewSplitCount_ = 0;
  // Clearing wipes every bucket, however few were used: a set grown once would cost each leaf.
  if (!moreSplit_.empty()) moreSplit_.clear();
}

bool SmartyPantsInlineParser::ListSmartyPants::IsSplit(const Inline* container) const {
  for (int i = 0; i < fewSplitCount_; ++i) {
    if (fewSplit_[static_cast<std::size_t>(i)] == container) return true;
  }
  return !moreSplit_.empty() && moreSplit_.contains(container);
}

void SmartyPantsInlineParser::ListSmartyPants::MarkSplit(const Inline* container) {
  if (fewSplitCount_ < kFewSplit) {
    fewSplit_[static_cast<std::size_t>(fewSplitCount_++)] = container;
  } else {
    moreSplit_.insert(container);
  }
}

SmartyPantsInlineParser::SmartyPantsInlineParser() {
  OpeningCharacters = {U'\'', U'"', U'<', U'>', U'.', U'-'};
}

std::bitset<128> SmartyPantsInlineParser::RefusedBeforeOpening(char32_t opening) const {
  // "<<", ">>", "..." and a dash run begin with their character twice; a quote is one alone.
  if (opening != '<' && opening != '>' && opening != '.' && opening != '-') return RefusedBefore;
  return EveryCharacterBut(static_cast<char>(opening));
}

SmartyPantsInlineParser::ListSmartyPants& SmartyPantsInlineParser::GetOrCreateState(
    InlineProcessor& processor) const {
  return Parsers::Inlines::GetLeafState<ListSmartyPants>(processor, *this);
}

SmartyPantsInlineParser::ListSmartyPants* SmartyPantsInlineParser::FindState(
    InlineProcessor& processor) const {
  return Parsers::Inlines::FindLeafState<ListSmartyPants>(processor, *this);
}

bool SmartyPantsInlineParser::Match(InlineProcessor& processor, StringSlice& slice) {
  if (slice.CurrentChar() == '-') {
    // Dash runs stay text for now: the post-processing pass splits them out of the literals.
    if (slice.PeekChar() == '-') GetOrCreateState(processor).HasDash = true;
    return false;
  }

  SmartyPantType type = SmartyPantType::Quote;
  int length = 0;
  // Most stops hold no token ("<" of a tag, "." of a sentence): they return before the work
  // of one begins.
  if (!ScanToken(slice, type, length)) return false;
  return MatchToken(processor, slice, type, length);
}

bool SmartyPantsInlineParser::MatchToken(InlineProcessor& processor, StringSlice& slice,
                                         SmartyPantType type, int length) {
  const int start = slice.Start;
  const char32_t before =
      CharHelper::DecodeUtf8Before(slice.Text, static_cast<std::size_t>(start)).CodePoint;
  const std::string_view text = slice.Text.substr(0, static_cast<std::size_t>(slice.End) + 1);
  const char32_t after =
      CharHelper::DecodeUtf8(text, static_cast<std::size_t>(start + length)).CodePoint;
  if (!ResolveToken(type, before, after)) return false;

  auto* token = processor.New<SmartyPant>();
  token->Type = type;
  token->OpeningCharacter = slice.CurrentChar();
  Parsers::Inlines::SetSourceSpan(processor, *token, start, start + length - 1);
  slice.Start = start + length;
  if (type != SmartyPantType::Ellipsis) AddQuote(processor, *token);
  processor.Emit(token);
  return true;
}

void SmartyPantsInlineParser::AddQuote(InlineProcessor& processor, SmartyPant& quote) const {
  ListSmartyPants& state = GetOrCreateState(processor);
  if (state.Quotes.empty()) {
    // One subscription per leaf, from its first quote; the handler removes it.
    state.leaf_ = processor.Block();
    state.subscription_ = processor.Block()->ProcessInlinesEnd().Subscribe(
        [this, statePointer = &state](InlineProcessor& p, Inline*) {
          BlockOnProcessInlinesEnd(p, *statePointer);
        });
  }
  state.Quotes.push_back(&quote);
}

void SmartyPantsInlineParser::BlockOnProcessInlinesEnd(InlineProcessor& processor,
                                                       ListSmartyPants& state) const {
  if (state.leaf_ != nullptr) state.leaf_->ProcessInlinesEnd().Unsubscribe(state.subscription_);
  state.leaf_ = nullptr;

  std::vector<Opener>& openers = state.openers_;
  openers.clear();
  openers.reserve(4);
  const auto count = static_cast<std::int32_t>(state.Quotes.size());
  for (std::int32_t i = 0; i < count; ++i) {
    SmartyPant& quote = *state.Quotes[static_cast<std::size_t>(i)];
    const int kind = QuoteKind(quote.Type);
    if (kind < 0) continue;
    if (IsOpeningQuote(quote.Type)) {
      openers.push_back(Opener{kind, i});
      continue;
    }
    // Openers of another kind between a closer and its opener cannot pair any more.
    bool paired = false;
    while (!openers.empty()) {
      const Opener opener = openers.back();
      openers.pop_back();
      if (opener.Type == kind) {
        paired = true;
        break;
      }
      ReplaceByLiteral(processor, *state.Quotes[static_cast<std::size_t>(opener.Index)]);
    }
    if (!paired) ReplaceByLiteral(processor, quote);
  }
  for (const Opener& opener : openers) {
    ReplaceByLiteral(processor, *state.Quotes[static_cast<std::size_t>(opener.Index)]);
  }
  openers.clear();
  state.Quotes.clear();
}

bool SmartyPantsInlineParser::PostProcess(InlineProcessor& processor, Inline* root,
                                          Inline* /*lastChild*/, int /*index*/,
                                          bool /*isFinalProcessing*/) {
  ListSmartyPants* state = FindState(processor);
  if (state == nullptr || !state->HasDash || root == nullptr || !root->IsContainerInline()) {
    return true;
  }

  // Depth first through an explicit stack: a container's children after its other siblings.
  // A link split when it closed holds no dash run any more, so the final pass skips it and
  // nested links cost no more than one pass each.
  std::vector<Inline*>& stack = state->walk_;
  stack.clear();
  stack.push_back(root);
  while (!stack.empty()) {
    auto* container = static_cast<ContainerInline*>(stack.back());
    stack.pop_back();
    for (Inline* child = container->FirstChild(); child != nullptr; child = child->NextSibling()) {
      if (child->IsContainerInline()) {
        if (!state->IsSplit(child)) stack.push_back(child);
      } else if (child->GetNodeType() == Syntax::NodeType::LiteralInline) {
        child = SplitDashes(processor, *static_cast<LiteralInline*>(child));
      }
    }
  }
  state->MarkSplit(root);
  return true;
}

LiteralInline* SmartyPantsInlineParser::SplitDashes(InlineProcessor& processor,
                                                    LiteralInline& literal) {
  LiteralInline* current = &literal;
  for (;;) {
    StringSlice& content = current->Content;
    const std::size_t found = FindDashRun(content);
    if (found == std::string_view::npos) return current;

    const int dashes = content.Start + static_cast<int>(found);
    // A third dash counts only within the literal: a dash of another node keeps its own text.
    const bool triple =
        dashes + 2 <= content.End && content.Text[static_cast<std::size_t>(dashes) + 2] == '-';
    const int dashLength = triple ? 3 : 2;
    const int oldEnd = content.End;
    const int oldSpanEnd = current->Span.End;
    content.End = dashes - 1;

    auto* dash = processor.New<SmartyPant>();
    dash->Type = triple ? SmartyPantType::Dash3 : SmartyPantType::Dash2;
    dash->OpeningCharacter = '-';
    auto* rest = processor.New<LiteralInline>(
        StringSlice(content.Text, dashes + dashLength, oldEnd, content.NewLine));
    for (Syntax::MarkdownObject* piece :
         {static_cast<Syntax::MarkdownObject*>(dash), static_cast<Syntax::MarkdownObject*>(rest)}) {
      piece->SetLine(current->Line());
      piece->SetColumn(current->Column());
    }
    if (processor.PreciseSourceLocation()) {
      // The pieces continue the literal's source span.
      current->Span.End = oldSpanEnd - (oldEnd - content.End);
      dash->Span.Start = current->Span.End + 1;
      dash->Span.End = dash->Span.Start + dashLength - 1;
      rest->Span.Start = dash->Span.End + 1;
      rest->Span.End = oldSpanEnd;
    }
    current->InsertAfter(dash);
    dash->InsertAfter(rest);
    current = rest;
  }
}

}  // namespace Zarodor::Extensions::SmartyPants
