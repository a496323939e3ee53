#include "engine/parsers/inlines/LinkInlineParser.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/HtmlHelper.h"
#include "engine/helpers/LinkHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/parsers/inlines/LinkInlineScans.h"
#include "engine/syntax/LinkReferenceDefinition.h"
#include "engine/syntax/LinkReferenceDefinitionExtensions.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/LinkDelimiterInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Parsers::Inlines {

using Helpers::CharHelper;
using Helpers::HtmlHelper;
using Helpers::LinkHelper;
using Helpers::StringSlice;
using Syntax::LinkReferenceDefinition;
using Syntax::LinkReferenceDefinitionExtensions;
using Syntax::SourceSpan;
using Syntax::Inlines::ContainerInline;
using Syntax::Inlines::Inline;
using Syntax::Inlines::LinkDelimiterInline;
using Syntax::Inlines::LinkInline;
using Syntax::Inlines::LinkReferenceKind;
using Syntax::Inlines::LiteralInline;

namespace LinkParsing {

struct OpenOpener {
  LinkDelimiterInline* Opener;
  // Where its "[" or "![" is in the leaf's text.
  int Offset;
  // Where the label read at its bracket ends (just after its ']'), or -1.
  int LabelEnd = -1;
};

// An opener on the bracket stack. Its "[" or "![" stays text in a literal of the tree, joined
// with the text around it, until a closing bracket makes a link of it: an opener that is never
// closed costs no node.
struct OpenBracket {
  // Where its "[" or "![" is in the leaf's text.
  int Offset;
  std::uint8_t Flags;

  static constexpr std::uint8_t Image = 1;
  static constexpr std::uint8_t Inactive = 2;

  bool IsImage() const noexcept { return (Flags & Image) != 0; }
  bool IsActive() const noexcept { return (Flags & Inactive) == 0; }
  // Where its "[" is.
  int Bracket() const noexcept { return Offset + (IsImage() ? 1 : 0); }
};

struct LinkState {
  // The openers of the leaf that are still open, outermost first, each inside all those before
  // it: the last is the nearest opener around whatever is parsed next, so closing brackets and
  // deactivation never walk the tree. Their text is `PendingText`.
  std::vector<OpenBracket> Brackets;
  // How many of `Brackets` are image openers (which stay active).
  std::size_t OpenImages = 0;
  // The openers of the leaf that are nodes of the tree (see `LinkInlineParser::trackOpeners_`),
  // outermost first.
  std::vector<OpenOpener> Openers;
  // The text that the labels of `Brackets` are read from, up to `PendingEnd`: the leaf's text,
  // the same for every opener of the leaf.
  std::string_view PendingText;
  int PendingEnd = 0;
  LinkScans::InlineLinkScans Scans;
  // The openers below this index of `Brackets` were deactivated (or are image openers, which
  // stay active) by the last deactivation, and so were all those around them: the next one
  // stops there, and every opener from there on is active. Lowered whenever the stack shrinks
  // below it.
  std::size_t DeactivatedBelow = 0;
  // The label of an opener and the destination being parsed: kept across the leaves of the
  // document, so that those too long for a string's own buffer reuse one buffer.
  std::string Label;
  std::string Url;
  // An opener node of this leaf that left the tree (its reference was made, or given back):
  // the next one reuses it, so a leaf of references costs one opener node.
  LinkDelimiterInline* SpareOpener = nullptr;
  // Whether an inline link failed in this leaf: from then on each one is checked against the
  // remembered scans before its grammar runs. Until then the grammar runs at once: a link that
  // parses consumes all it read, so only failures could read the same text again.
  bool InlineLinkFailed = false;

  void ResetForLeaf() noexcept {
    InlineLinkFailed = false;
    SpareOpener = nullptr;
    Brackets.clear();
    OpenImages = 0;
    Openers.clear();
    PendingText = {};
    PendingEnd = 0;
    DeactivatedBelow = 0;
    Scans.ResetForLeaf();
  }

  // Starts the stack over in `text` when the openers so far were read in another one: the
  // closing brackets of a text close only its own openers.
  void UseText(std::string_view text, int end) noexcept {
    if (PendingText.data() == text.data() && PendingText.size() == text.size() &&
        PendingEnd == end) {
      return;
    }
    Brackets.clear();
    OpenImages = 0;
    DeactivatedBelow = 0;
    PendingText = text;
    PendingEnd = end;
  }

  void PushBracket(int offset, bool image) {
    Brackets.push_back({offset, image ? OpenBracket::Image : std::uint8_t{0}});
    if (image) ++OpenImages;
  }

  void PopBracket() noexcept {
    if (Brackets.back().IsImage()) --OpenImages;
    Brackets.pop_back();
    DeactivatedBelow = std::min(DeactivatedBelow, Brackets.size());
  }

  // Whether some opener of the stack is active.
  bool HasActiveBracket() const noexcept {
    return Brackets.size() > DeactivatedBelow || OpenImages > 0;
  }

  // Whether the opener below the innermost stands for an open link: the nearest active one is
  // a link opener, not an image opener. Below `DeactivatedBelow` only image openers are
  // active, and every opener from there on is.
  bool InnermostIsInLinkText() const noexcept {
    if (Brackets.size() < 2) return false;
    const std::size_t below = Brackets.size() - 2;
    return below >= DeactivatedBelow && !Brackets[below].IsImage();
  }

  void PopOpener() noexcept { Openers.pop_back(); }

  // The entry of an opener of the stack, or null.
  OpenOpener* EntryOf(const LinkDelimiterInline* opener) {
    for (auto it = Openers.rbegin(); it != Openers.rend(); ++it) {
      if (it->Opener == opener) return &*it;
    }
    return nullptr;
  }

  // The deactivation of enclosing link openers after a link was made: every link opener of
  // the stack goes, also those around an image opener ("[![[a](b)]](c)" makes no link of the
  // outer brackets).
  void DeactivateBrackets() noexcept {
    for (std::size_t i = Brackets.size(); i-- > DeactivatedBelow;) {
      if (!Brackets[i].IsImage()) Brackets[i].Flags |= OpenBracket::Inactive;
    }
    DeactivatedBelow = Brackets.size();
  }
};

// An opener's label as read at its bracket: the label itself when the document defines it (with
// the definition, when it was looked up), its source span (empty when no label parses) and its
// text as written.
struct OpenerLabel {
  std::optional<std::string_view> Label;
  LinkReferenceDefinition* Definition = nullptr;
  SourceSpan Span = SourceSpan::Empty();
  StringSlice WithTrivia;
  // Where the label ends in the leaf's text (just after its ']'), or -1.
  int End = -1;
};

// What a link takes from its opener: whether it is an image's, where it starts (source position,
// line and column), its label's span and its label as written.
struct OpenerFacts {
  bool IsImage = false;
  int Start = 0;
  int Line = 0;
  int Column = 0;
  SourceSpan LabelSpan;
  StringSlice LabelWithTrivia;
};

}  // namespace LinkParsing

using namespace LinkParsing;

namespace {

// Takes every inline out of `container`, the children of nested containers before them.
void RemoveDescendants(ContainerInline& container) {
  // Deepest first: a run left whole inside a run taken out ("[^*a*]", '*' inside '^') would
  // still look like an open path below the detached one, and take what follows.
  std::vector<ContainerInline*> stack{&container};
  while (!stack.empty()) {
    Inline* child = stack.back()->LastChild();
    if (child == nullptr) {
      stack.pop_back();
    } else if (child->IsContainerInline() &&
               static_cast<ContainerInline*>(child)->LastChild() != nullptr) {
      stack.push_back(static_cast<ContainerInline*>(child));
    } else {
      child->Remove();
    }
  }
}

void RunPostProcessors(InlineProcessor& processor, Inline* root) {
  const auto postProcessors = processor.Parsers()->PostInlineProcessors();
  for (std::size_t i = 0; i < postProcessors.size(); ++i) {
    if (!postProcessors[i]->PostProcess(processor, root, nullptr, static_cast<int>(i), false)) {
      break;
    }
  }
}

// `text` as a string of the document, with its character references decoded.
std::string_view DecodeReferences(Syntax::MarkdownDocument& document, std::string_view text) {
  // Most destinations hold no reference: one byte search instead of the decoder's.
  if (text.find('&') == std::string_view::npos) return document.CopyString(text);
  std::string storage;
  return document.CopyString(HtmlHelper::Unescape(text, storage, false));
}

StringSlice OpenerLabelWithTrivia(const LinkDelimiterInline& opener) {
  const auto* trivia = opener.TryGetTrivia<LinkDelimiterInline::TriviaProperties>();
  return trivia == nullptr ? StringSlice() : trivia->LabelWithTrivia;
}

// The slice of the text between a label's brackets, the cursor just after the ']'.
StringSlice LabelAsWritten(std::string_view text, int bracket, int afterLabel) {
  return StringSlice(text, bracket + 1, afterLabel - 2);
}

LiteralInline* AsPlainLiteral(Inline* inl) {
  return inl != nullptr && Syntax::IsExactly<LiteralInline>(*inl) ? static_cast<LiteralInline*>(inl)
                                                                  : nullptr;
}

bool Continues(const LiteralInline& first, const LiteralInline& second) {
  return first.Content.Text.data() == second.Content.Text.data() &&
         first.Content.Text.size() == second.Content.Text.size() &&
         first.Content.End + 1 == second.Content.Start;
}

// Brackets given back as text join the literals around them that continue the same text, as the
// literal parser joins its own passes. Otherwise "[[[...a]]]...]" would leave each level with
// one more literal to lift out at the next closing bracket: quadratic in the depth.
void JoinAdjacentLiterals(InlineProcessor& processor, LiteralInline* literal) {
  if (LiteralInline* before = AsPlainLiteral(literal->PreviousSibling());
      before != nullptr && Continues(*before, *literal)) {
    before->Content.End = literal->Content.End;
    before->Span.End = literal->Span.End;
    if (processor.Inline() == literal) processor.Emit(before);
    literal->Remove();
    literal = before;
  }
  if (LiteralInline* after = AsPlainLiteral(literal->NextSibling());
      after != nullptr && Continues(*literal, *after)) {
    literal->Content.End = after->Content.End;
    literal->Span.End = after->Span.End;
    if (processor.Inline() == after) processor.Emit(literal);
    after->Remove();
  }
}

// The literal that gives an opener's brackets back: a slice of the leaf's text when the
// opener's place in it is known (so that it can join its neighbours), else a constant.
LiteralInline* BracketLiteral(InlineProcessor& processor, std::string_view text, int offset,
                              bool image) {
  if (offset < 0) return processor.New<LiteralInline>(std::string_view(image ? "![" : "["));
  return processor.New<LiteralInline>(StringSlice(text, offset, offset + (image ? 1 : 0)));
}

bool ParseLabel(InlineProcessor& processor, StringSlice& slice, bool allowEmpty, std::string& label,
                SourceSpan& span) {
  return processor.TrackTrivia() ? LinkHelper::TryParseLabelTrivia(slice, allowEmpty, label, span)
                                 : LinkHelper::TryParseLabel(slice, allowEmpty, label, span);
}

OpenerLabel LabelOf(const LinkDelimiterInline& opener) {
  return {opener.Label, nullptr, opener.LabelSpan, OpenerLabelWithTrivia(opener)};
}

// The source span of a span of the joined text that may lie before the processor's cache.
SourceSpan SourceSpanAt(const InlineProcessor& processor, SourceSpan span) {
  if (span.IsEmpty()) return SourceSpan::Empty();
  int line = 0;
  int column = 0;
  const int start = processor.GetSourcePositionAt(span.Start, line, column);
  return SourceSpan(start, processor.GetSourcePositionAt(span.End, line, column));
}

// The label of the "[" at `bracket` of the stack's text, read at its closing bracket as it reads
// at the opener; the definition is looked up only for `withDefinition` (an inline link needs
// just the span).
OpenerLabel ReadOpenerLabel(InlineProcessor& processor, LinkState& state, int bracket,
                            bool withDefinition) {
  OpenerLabel read;
  StringSlice probe(state.PendingText, bracket, state.PendingEnd);
  SourceSpan localSpan = SourceSpan::Empty();
  if (!ParseLabel(processor, probe, false, state.Label, localSpan)) return read;
  read.End = probe.Start;
  read.Span = SourceSpanAt(processor, localSpan);
  if (processor.TrackTrivia())
    read.WithTrivia = LabelAsWritten(state.PendingText, bracket, probe.Start);
  if (withDefinition) {
    Syntax::MarkdownDocument& document = *processor.Document();
    if (LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(document, state.Label,
                                                                         read.Definition)) {
      read.Label = document.CopyString(state.Label);
    } else {
      read.Definition = nullptr;
    }
  }
  return read;
}

// The opener's label as a reference closed by the ']' ending at `closedAt`: a label ends at
// the first ']' after its bracket, and when that one was inside a code span or raw HTML
// ("[x`]`y]") the text up to the closing bracket holds a ']' and names no definition.
OpenerLabel ClosedAt(OpenerLabel label, int closedAt) {
  if (label.End != closedAt) {
    label.Label.reset();
    label.Definition = nullptr;
  }
  return label;
}

OpenerFacts FactsOf(const LinkDelimiterInline& opener) {
  return {opener.IsImage,  opener.Span.Start, opener.Line(),
          opener.Column(), opener.LabelSpan,  OpenerLabelWithTrivia(opener)};
}

OpenerFacts FactsOf(const InlineProcessor& processor, const OpenBracket& open,
                    const OpenerLabel& label) {
  OpenerFacts facts;
  facts.IsImage = open.IsImage();
  facts.Start = processor.GetSourcePositionAt(open.Offset, facts.Line, facts.Column);
  facts.LabelSpan = label.Span;
  facts.LabelWithTrivia = label.WithTrivia;
  return facts;
}

// The node as a literal (or a family's class built on one), as the literal parser extends it.
LiteralInline* AsLiteral(Inline* inl) noexcept {
  return inl != nullptr && inl->GetNodeType() == Syntax::NodeType::LiteralInline
             ? static_cast<LiteralInline*>(inl)
             : nullptr;
}

bool IsOver(const LiteralInline& literal, std::string_view text) noexcept {
  return literal.Content.Text.data() == text.data() && literal.Content.Text.size() == text.size();
}

// An opener's text text[start..end] as plain text: the literal before it grows over it, as the
// literal parser extends its own, or a new literal holds it.
void AppendBracketText(InlineProcessor& processor, std::string_view text, int start, int end) {
  LiteralInline* previous = AsLiteral(processor.Inline());
  if (previous != nullptr && IsOver(*previous, text) && previous->Content.End + 1 == start) {
    previous->Content.End = end;
    previous->Span.End = processor.GetSourcePosition(end);
    return;
  }
  auto* literal = processor.New<LiteralInline>(StringSlice(text, start, end));
  SetSourceSpan(processor, *literal, start, end);
  processor.Emit(literal);
}

// The literal that holds an opener's text text[start..bracket]. Everything parsed after the
// opener went into the deepest open container of its time or below, so the search goes back
// from the deepest open container now, through the siblings at each level on the way up. Null
// when no literal holds that text any more.
LiteralInline* FindOpenerText(InlineProcessor& processor, std::string_view text, int start,
                              int bracket) {
  ContainerInline* parent = processor.FindLastContainer();
  Inline* node = parent->LastChild();
  for (;;) {
    while (node == nullptr) {
      if (parent == processor.Root() || parent->Parent() == nullptr) return nullptr;
      node = parent->PreviousSibling();
      parent = parent->Parent();
    }
    if (const LiteralInline* literal = AsLiteral(node);
        literal != nullptr && IsOver(*literal, text)) {
      if (literal->Content.End < start) return nullptr;  // the text before the opener
      if (literal->Content.Start <= start) {
        return bracket <= literal->Content.End ? static_cast<LiteralInline*>(node) : nullptr;
      }
    }
    node = node->PreviousSibling();
  }
}

// Puts `opener` (an opener node, or the link made of it) in the place of text[start..bracket] in
// `holder`: the text before stays there, the text after and every later sibling of `holder`
// become the opener's children, as if it had collected them while they were parsed.
void PutOpenerInText(InlineProcessor& processor, LiteralInline& holder, int start, int bracket,
                     ContainerInline& opener) {
  Inline* following = holder.NextSibling();
  const StringSlice content = holder.Content;
  const int spanEnd = holder.Span.End;
  int line = 0;
  int column = 0;
  LiteralInline* after = nullptr;
  if (content.Start < start) {
    holder.Content.End = start - 1;
    holder.Span.End = processor.GetSourcePositionAt(start - 1, line, column);
    holder.InsertAfter(&opener);
    if (bracket < content.End) {
      after = processor.New<LiteralInline>(StringSlice(content.Text, bracket + 1, content.End));
    }
  } else {
    holder.InsertBefore(&opener);
    holder.Remove();
    if (bracket < content.End) {
      after = &holder;
      after->Content.Start = bracket + 1;
    }
  }
  if (after != nullptr) {
    after->Span = SourceSpan(processor.GetSourcePositionAt(bracket + 1, line, column), spanEnd);
    after->SetLine(line);
    after->SetColumn(column);
    opener.AppendChild(after);
  }
  while (following != nullptr) {
    Inline* next = following->NextSibling();
    following->Remove();
    opener.AppendChild(following);
    following = next;
  }
}

}  // namespace

LinkInlineParser::LinkInlineParser() { OpeningCharacters = {U'[', U']', U'!'}; }

bool LinkInlineParser::Match(InlineProcessor& processor, StringSlice& slice) {
  const int startOffset = slice.Start;
  char c = slice.CurrentChar();
  bool isImage = false;
  if (c == '!') {
    c = slice.NextChar();
    if (c != '[') return false;
    isImage = true;
  }
  if (c == ']') {
    slice.NextChar();
    if (trackOpeners_) return TryCloseBracket(processor, slice);
    return processor.Inline() != nullptr && TryCloseOpenerNode(processor, slice);
  }
  if (c != '[') return false;
  if (!trackOpeners_) return OpenOpenerNode(processor, slice, startOffset, isImage);

  // The opener's text is plain text until a closing bracket makes a link of it.
  LinkState& state = GetLeafState<LinkState>(processor, *this);
  state.UseText(slice.Text, slice.End);
  state.PushBracket(startOffset, isImage);
  AppendBracketText(processor, slice.Text, startOffset, slice.Start);
  slice.Start += 1;
  return true;
}

bool LinkInlineParser::OpenOpenerNode(InlineProcessor& processor, StringSlice& slice,
                                      int startOffset, bool isImage) {
  int line = 0;
  int column = 0;
  const int startPosition = processor.GetSourcePosition(startOffset, line, column);
  // The label is kept only when the document defines it (a later collapsed or shortcut
  // reference uses it).
  Syntax::MarkdownDocument& document = *processor.Document();
  LinkState& state = GetLeafState<LinkState>(processor, *this);
  const std::string_view text = slice.Text;
  const int bracket = slice.Start;
  std::optional<std::string_view> label;
  SourceSpan localLabelSpan = SourceSpan::Empty();
  StringSlice labelWithTrivia;
  StringSlice probe = slice;
  std::string& parsed = state.Label;
  int labelEnd = -1;
  if (ParseLabel(processor, probe, false, parsed, localLabelSpan)) {
    if (LinkReferenceDefinitionExtensions::ContainsLinkReferenceDefinition(document, parsed)) {
      label = document.CopyString(parsed);
    }
    labelWithTrivia = LabelAsWritten(text, bracket, probe.Start);
    labelEnd = probe.Start;
  } else {
    localLabelSpan = SourceSpan::Empty();
  }
  slice.Start = bracket + 1;

  auto* opener = processor.NewDelimiter<LinkDelimiterInline>(this);
  opener->Type = Syntax::Inlines::DelimiterType::Open;
  opener->IsActive = true;
  opener->IsImage = isImage;
  opener->Label = label;
  opener->Span = SourceSpan(startPosition, processor.GetSourcePosition(bracket));
  opener->LabelSpan = processor.GetSourcePositionFromLocalSpan(localLabelSpan);
  opener->SetLine(line);
  opener->SetColumn(column);
  if (processor.TrackTrivia()) {
    opener->GetOrSetTrivia<LinkDelimiterInline::TriviaProperties>().LabelWithTrivia =
        labelWithTrivia;
  }
  state.Openers.push_back({opener, startOffset, labelEnd});
  processor.Emit(opener);
  return true;
}

// A closing bracket and the opener it closes.
struct LinkInlineParser::BracketClose {
  InlineProcessor& Processor;
  LinkState& State;
  LinkDelimiterInline* Opener;
  // The opener's parent before the opener leaves the tree.
  ContainerInline* FormerParent;
  // Where the opener's bracket is in the leaf's text, or -1.
  int OpenerOffset;
  // Whether the opener came from the bracket stack (see `trackOpeners_`).
  bool TrackOpeners;

  // A link was made: links cannot contain links.
  void DeactivateOpeners() const {
    if (TrackOpeners) {
      State.DeactivateBrackets();
    } else {
      MarkParentAsInactive(FormerParent);
    }
  }

  // The opener is done with: off its stack.
  void DropOpener() const {
    if (TrackOpeners) {
      State.PopBracket();
    } else if (!State.Openers.empty() && State.Openers.back().Opener == Opener) {
      State.PopOpener();
    }
  }
};

// The label of a reference form and how it was written.
struct LinkInlineParser::ReferenceLabel {
  std::optional<std::string_view> Label;
  // The storage of a label parsed at the reference.
  std::string Parsed;
  SourceSpan Span = SourceSpan::Empty();
  StringSlice WithTrivia;
  bool IsShortcut = false;
  LinkReferenceKind Kind = LinkReferenceKind::Full;
};

// The destination and title of an inline link, as parsed after the ']' (the destination is in
// the leaf state's `Url`).
struct LinkInlineParser::InlineLinkTail {
  std::optional<std::string> Title;
  SourceSpan UrlSpan;
  SourceSpan TitleSpan;
  Helpers::InlineLinkTrivia Trivia;
  // The slice after the closing ')'.
  StringSlice Rest;
};

bool LinkInlineParser::TryProcessLinkOrImage(InlineProcessor& processor, StringSlice& slice) {
  return trackOpeners_ ? TryCloseBracket(processor, slice) : TryCloseOpenerNode(processor, slice);
}

bool LinkInlineParser::TryCloseBracket(InlineProcessor& processor, StringSlice& slice) {
  LinkState& state = GetLeafState<LinkState>(processor, *this);
  if (state.Brackets.empty()) return false;
  const OpenBracket open = state.Brackets.back();
  if (!open.IsActive()) {
    // Inside a link: the brackets of an outer link stay text.
    state.PopBracket();
    return false;
  }
  const auto findText = [&] {
    return FindOpenerText(processor, state.PendingText, open.Offset, open.Bracket());
  };

  if (slice.CurrentChar() == '(' &&
      (!state.InlineLinkFailed || state.Scans.MayBeInlineLink(slice))) {
    InlineLinkTail tail;
    if (ParseInlineLinkTail(processor, state, slice, tail)) {
      LiteralInline* holder = findText();
      if (holder == nullptr) {
        state.PopBracket();
        return false;
      }
      // The link takes the opener's place at once: an inline link needs no opener node.
      const OpenerFacts facts =
          FactsOf(processor, open,
                  ReadOpenerLabel(processor, state, open.Bracket(), /*withDefinition=*/false));
      LinkInline* link = NewInlineLink(processor, state, facts, tail, slice.Text);
      PutOpenerInText(processor, *holder, open.Offset, open.Bracket(), *link);
      FinishInlineLink({processor, state, nullptr, nullptr, open.Offset, true}, *link,
                       facts.IsImage, tail, slice);
      return true;
    }
    state.InlineLinkFailed = true;
  }

  const OpenerLabel label =
      ReadOpenerLabel(processor, state, open.Bracket(), /*withDefinition=*/true);
  ReferenceLabel reference;
  LinkReferenceDefinition* definition = nullptr;
  if (FindReference(processor, ClosedAt(label, slice.Start), slice, reference, definition)) {
    if (LiteralInline* holder = findText()) {
      // A definition's `CreateLinkInline` is given the opener's first child, whose parent is
      // the opener.
      LinkDelimiterInline* opener = NewOpenerNode(processor, state, open, label);
      PutOpenerInText(processor, *holder, open.Offset, open.Bracket(), *opener);
      const BracketClose close{processor, state, opener, opener->Parent(), open.Offset, true};
      const bool made = MakeReferenceLink(close, *definition, reference, slice);
      if (!made) GiveBracketsBack(close, slice.Text);
      state.SpareOpener = opener;
      return made;
    }
  }
  state.PopBracket();
  return false;
}

LinkDelimiterInline* LinkInlineParser::NewOpenerNode(InlineProcessor& processor, LinkState& state,
                                                     const OpenBracket& open,
                                                     const OpenerLabel& label) {
  LinkDelimiterInline* opener = state.SpareOpener;
  state.SpareOpener = nullptr;
  // The spare is linked nowhere unless a parser took it back into a tree.
  if (opener == nullptr || opener->Parent() != nullptr || opener->FirstChild() != nullptr ||
      opener->PreviousSibling() != nullptr || opener->NextSibling() != nullptr) {
    opener = processor.NewDelimiter<LinkDelimiterInline>(this);
  }
  const OpenerFacts facts = FactsOf(processor, open, label);
  opener->Type = Syntax::Inlines::DelimiterType::Open;
  opener->IsActive = true;
  opener->IsImage = facts.IsImage;
  opener->Label = label.Label;
  opener->LabelSpan = label.Span;
  // A link's "[" is where it starts; an image's is one further.
  int bracketLine = 0;
  int bracketColumn = 0;
  opener->Span = SourceSpan(
      facts.Start, open.IsImage()
                       ? processor.GetSourcePositionAt(open.Bracket(), bracketLine, bracketColumn)
                       : facts.Start);
  opener->SetLine(facts.Line);
  opener->SetColumn(facts.Column);
  if (processor.TrackTrivia()) {
    opener->GetOrSetTrivia<LinkDelimiterInline::TriviaProperties>().LabelWithTrivia =
        label.WithTrivia;
  }
  return opener;
}

bool LinkInlineParser::TryCloseOpenerNode(InlineProcessor& processor, StringSlice& slice) {
  LinkState& state = GetLeafState<LinkState>(processor, *this);
  LinkDelimiterInline* opener = processor.Inline()->FirstParentOfType<LinkDelimiterInline>();
  if (opener == nullptr) return false;
  const OpenOpener* entry = state.EntryOf(opener);
  const BracketClose close{
      processor, state, opener, opener->Parent(), entry != nullptr ? entry->Offset : -1, false};

  if (!opener->IsActive) {
    InactiveBracketAsText(close, slice.Text);
    return false;
  }
  if (slice.CurrentChar() == '(') {
    InlineLinkTail tail;
    if (ParseInlineLinkTail(processor, state, slice, tail)) {
      LinkInline* link = NewInlineLink(processor, state, FactsOf(*opener), tail, slice.Text);
      opener->ReplaceBy(link, true);
      FinishInlineLink(close, *link, opener->IsImage, tail, slice);
      return true;
    }
  }
  ReferenceLabel reference;
  LinkReferenceDefinition* definition = nullptr;
  OpenerLabel label = LabelOf(*opener);
  label.End = entry != nullptr ? entry->LabelEnd : slice.Start;
  if (FindReference(processor, ClosedAt(label, slice.Start), slice, reference, definition) &&
      MakeReferenceLink(close, *definition, reference, slice)) {
    return true;
  }
  GiveBracketsBack(close, slice.Text);
  return false;
}

void LinkInlineParser::InactiveBracketAsText(const BracketClose& close, std::string_view text) {
  // Inside a link: the brackets of an outer link are text.
  LinkDelimiterInline* opener = close.Opener;
  LiteralInline* literal = BracketLiteral(close.Processor, text, close.OpenerOffset, false);
  literal->Span = opener->Span;
  literal->SetLine(opener->Line());
  literal->SetColumn(opener->Column());
  // Parsing goes on after the last inline given back, not after the bracket: the text that
  // follows then joins the literal that ends the link text, and the processor's path of open
  // containers stays valid. Otherwise "[[[...a](u)](u)..." would leave each level with one more
  // literal to move out and rebuild that path from the root at every bracket: quadratic.
  Inline* last = opener->ReplaceBy(literal, true);
  close.DropOpener();
  close.Processor.Emit(last);
  JoinAdjacentLiterals(close.Processor, literal);
}

bool LinkInlineParser::ParseInlineLinkTail(InlineProcessor& processor, LinkState& state,
                                           const StringSlice& slice, InlineLinkTail& tail) {
  tail.Rest = slice;
  return processor.TrackTrivia()
             ? LinkHelper::TryParseInlineLinkTrivia(tail.Rest, state.Url, tail.Title, tail.UrlSpan,
                                                    tail.TitleSpan, tail.Trivia)
             : LinkHelper::TryParseInlineLink(tail.Rest, state.Url, tail.Title, tail.UrlSpan,
                                              tail.TitleSpan);
}

LinkInline* LinkInlineParser::NewInlineLink(InlineProcessor& processor, LinkState& state,
                                            const OpenerFacts& opener, const InlineLinkTail& tail,
                                            std::string_view text) {
  Syntax::MarkdownDocument& document = *processor.Document();
  auto* link = processor.New<LinkInline>();
  link->Url = DecodeReferences(document, state.Url);
  if (tail.Title) link->Title = DecodeReferences(document, *tail.Title);
  link->IsImage = opener.IsImage;
  link->LabelSpan = opener.LabelSpan;
  link->UrlSpan = processor.GetSourcePositionFromLocalSpan(tail.UrlSpan);
  link->TitleSpan = processor.GetSourcePositionFromLocalSpan(tail.TitleSpan);
  link->Span = SourceSpan(opener.Start, processor.GetSourcePosition(tail.Rest.Start - 1));
  link->SetLine(opener.Line);
  link->SetColumn(opener.Column);
  if (processor.TrackTrivia()) {
    auto toSlice = [text](SourceSpan span) {
      return span.IsEmpty() ? StringSlice(text, 0, -1) : StringSlice(text, span.Start, span.End);
    };
    const Helpers::InlineLinkTrivia& trivia = tail.Trivia;
    auto& record = link->GetOrSetTrivia<LinkInline::TriviaProperties>();
    record.LabelWithTrivia = opener.LabelWithTrivia;
    record.TriviaBeforeUrl = toSlice(trivia.TriviaBeforeUrl);
    record.UnescapedUrl = toSlice(trivia.RawUrl);
    record.UrlHasPointyBrackets = trivia.UrlHasPointyBrackets;
    record.TriviaAfterUrl = toSlice(trivia.TriviaAfterUrl);
    record.UnescapedTitle = toSlice(trivia.RawTitle);
    record.TitleEnclosingCharacter = trivia.TitleEnclosingCharacter;
    record.TriviaAfterTitle = toSlice(trivia.TriviaAfterTitle);
  }
  return link;
}

void LinkInlineParser::FinishInlineLink(const BracketClose& close, LinkInline& link, bool isImage,
                                        const InlineLinkTail& tail, StringSlice& slice) {
  InlineProcessor& processor = close.Processor;
  close.DropOpener();
  slice = tail.Rest;
  processor.Emit(&link);
  RunPostProcessors(processor, &link);
  if (!isImage) close.DeactivateOpeners();
  link.MarkClosed();
}

bool LinkInlineParser::FindReference(InlineProcessor& processor, const OpenerLabel& opener,
                                     StringSlice& slice, ReferenceLabel& reference,
                                     LinkReferenceDefinition*& definition) {
  if (!TryParseReferenceLabel(processor, opener, slice, reference)) return false;
  const std::string_view label = *reference.Label;
  if (opener.Definition != nullptr && opener.Label && label.data() == opener.Label->data() &&
      label.size() == opener.Label->size()) {
    definition = opener.Definition;
    return true;
  }
  return LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(*processor.Document(),
                                                                          label, definition) &&
         definition != nullptr;
}

bool LinkInlineParser::MakeReferenceLink(const BracketClose& close,
                                         LinkReferenceDefinition& definition,
                                         const ReferenceLabel& reference, StringSlice& slice) {
  InlineProcessor& processor = close.Processor;
  LinkDelimiterInline* opener = close.Opener;
  const int endPosition = processor.GetSourcePosition(slice.Start - 1);
  if (!ProcessLinkReference(processor, definition, *reference.Label, reference.Span,
                            reference.IsShortcut, opener, endPosition, reference.Kind,
                            reference.WithTrivia)) {
    return false;
  }
  opener->Remove();
  close.DropOpener();
  if (!opener->IsImage) close.DeactivateOpeners();
  return true;
}

bool LinkInlineParser::TryParseReferenceLabel(InlineProcessor& processor, const OpenerLabel& opener,
                                              StringSlice& slice, ReferenceLabel& reference) {
  const char current = slice.CurrentChar();
  if (current == '[' && slice.PeekChar(1) == ']') {
    // "[label][]": the label is the first bracket's, and nothing else.
    reference.Label = opener.Label;
    reference.Span = opener.Span;
    reference.WithTrivia = opener.WithTrivia;
    reference.Kind = LinkReferenceKind::Collapsed;
    slice.Start += 2;
    return reference.Label.has_value();
  }
  if (current == '[') {
    StringSlice probe = slice;
    SourceSpan localSpan;
    if (ParseLabel(processor, probe, true, reference.Parsed, localSpan)) {
      // "[text][label]": that label alone, defined or not.
      reference.WithTrivia = LabelAsWritten(slice.Text, slice.Start, probe.Start);
      reference.Span = processor.GetSourcePositionFromLocalSpan(localSpan);
      reference.Label = reference.Parsed;
      slice = probe;
      return true;
    }
    // A '[' that starts no label is text after a shortcut reference.
  }
  reference.Label = opener.Label;
  reference.WithTrivia = opener.WithTrivia;
  reference.IsShortcut = true;
  reference.Kind = LinkReferenceKind::Shortcut;
  return reference.Label.has_value();
}

void LinkInlineParser::GiveBracketsBack(const BracketClose& close, std::string_view text) {
  LinkDelimiterInline* opener = close.Opener;
  LiteralInline* literal =
      BracketLiteral(close.Processor, text, close.OpenerOffset, opener->IsImage);
  literal->Span = opener->Span;
  Inline* last = opener->ReplaceBy(literal, true);
  close.DropOpener();
  close.Processor.Emit(last);
  JoinAdjacentLiterals(close.Processor, literal);
}

void LinkInlineParser::MarkOpenersInactive(InlineProcessor& processor) {
  MarkParentAsInactive(processor.Inline());
  const LinkInlineParser* parser = processor.Parsers()->Find<LinkInlineParser>();
  if (parser == nullptr) return;
  if (LinkState* state = FindLeafState<LinkState>(processor, *parser)) state->DeactivateBrackets();
}

bool LinkInlineParser::HasActiveOpener(InlineProcessor& processor) {
  const LinkInlineParser* parser = processor.Parsers()->Find<LinkInlineParser>();
  if (parser == nullptr) return false;
  const LinkState* state = FindLeafState<LinkState>(processor, *parser);
  return state != nullptr && state->HasActiveBracket();
}

bool LinkInlineParser::IsClosingInLinkText(InlineProcessor& processor) {
  const LinkInlineParser* parser = processor.Parsers()->Find<LinkInlineParser>();
  if (parser == nullptr) return false;
  const LinkState* state = FindLeafState<LinkState>(processor, *parser);
  return state != nullptr && state->InnermostIsInLinkText();
}

bool LinkInlineParser::ProcessLinkReference(InlineProcessor& processor, std::string_view label,
                                            SourceSpan labelSpan, bool isShortcut,
                                            LinkDelimiterInline* opener, int endPosition,
                                            LinkReferenceKind kind, StringSlice labelWithTrivia) {
  LinkReferenceDefinition* definition = nullptr;
  if (!LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(*processor.Document(),
                                                                        label, definition)) {
    return false;
  }
  return ProcessLinkReference(processor, *definition, label, labelSpan, isShortcut, opener,
                              endPosition, kind, labelWithTrivia);
}

bool LinkInlineParser::ProcessLinkReference(InlineProcessor& processor,
                                            LinkReferenceDefinition& found, std::string_view label,
                                            SourceSpan labelSpan, bool isShortcut,
                                            LinkDelimiterInline* opener, int endPosition,
                                            LinkReferenceKind kind, StringSlice labelWithTrivia) {
  Syntax::MarkdownDocument& document = *processor.Document();
  LinkReferenceDefinition* definition = &found;
  Inline* result = nullptr;
  if (definition->CreateLinkInline) {
    result = definition->CreateLinkInline(processor, *definition, opener->FirstChild());
    if (result == nullptr) return false;
  } else {
    auto* link = processor.New<LinkInline>();
    link->Url = DecodeReferences(document, definition->Url);
    if (definition->Title) link->Title = DecodeReferences(document, *definition->Title);
    link->Label = document.CopyString(label);
    link->LabelSpan = labelSpan;
    link->UrlSpan = definition->UrlSpan;
    link->IsImage = opener->IsImage;
    link->IsShortcut = isShortcut;
    link->Reference = definition;
    if (processor.TrackTrivia()) {
      auto& record = link->GetOrSetTrivia<LinkInline::TriviaProperties>();
      record.LabelWithTrivia = labelWithTrivia;
      record.LinkRefDefLabel = definition->Label;
      record.LinkRefDefLabelWithTrivia = definition->LabelWithTrivia();
      record.ReferenceKind = kind;
    }
    result = link;
  }
  result->Span = SourceSpan(opener->Span.Start, endPosition);
  result->SetLine(opener->Line());
  result->SetColumn(opener->Column());

  if (result->IsContainerInline()) {
    auto* container = static_cast<ContainerInline*>(result);
    if (opener->FirstChild() == nullptr) {
      auto* empty = processor.New<LiteralInline>(std::string_view());
      empty->Span = opener->Span;
      empty->SetLine(opener->Line());
      empty->SetColumn(opener->Column());
      empty->MarkClosed();
      container->AppendChild(empty);
    }
    opener->MoveChildrenInto(container);
  } else {
    // A leaf drops the label's inlines. They leave the opener too, so that no open run among them
    // (a '^' of "[^1]" with superscripts on) stays on the processor's path of open containers and
    // takes the text that follows.
    RemoveDescendants(*opener);
  }

  result->MarkClosed();
  RunPostProcessors(processor, result);
  processor.Emit(result);
  return true;
}

void LinkInlineParser::MarkParentAsInactive(Inline* inl) {
  for (; inl != nullptr; inl = inl->Parent()) {
    if (!Syntax::IsExactly<LinkDelimiterInline>(*inl)) continue;
    auto* opener = static_cast<LinkDelimiterInline*>(inl);
    if (!opener->IsImage) opener->IsActive = false;
  }
}

}  // namespace Zarodor::Parsers::Inlines
