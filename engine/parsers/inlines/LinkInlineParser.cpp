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

namespace {

struct OpenOpener {
  LinkDelimiterInline* Opener;
  // Where its "[" or "![" is in the leaf's text.
  int Offset;
  // Where the opener's "[" is while its label is still to be read (see
  // `LinkInlineParser::Match`) in `LinkState::PendingText`, else -1. One offset instead of a
  // slice per opener: a line of brackets holds one entry per bracket.
  int PendingLabel;
};

struct LinkState {
  // The openers of the leaf that are still open, outermost first. Each is inside all those
  // before it, and the last is the nearest opener around whatever is parsed next, so closing
  // brackets and deactivation never walk the tree.
  std::vector<OpenOpener> Openers;
  // The text that the pending labels of `Openers` are read from, up to `PendingEnd`: the leaf's
  // text, the same for every opener of the leaf.
  std::string_view PendingText;
  int PendingEnd = 0;
  LinkScans::InlineLinkScans Scans;
  // The openers below this index of `Openers` were deactivated (or are image openers, which
  // stay active) by the last deactivation, and so were all those around them: the next one
  // stops there. Lowered whenever the stack shrinks below it.
  std::size_t DeactivatedBelow = 0;
  // The label of an opener and the destination being parsed: kept across the leaves of the
  // document, so that those too long for a string's own buffer reuse one buffer.
  std::string Label;
  std::string Url;
  // Whether an inline link failed in this leaf: from then on each one is checked against the
  // remembered scans before its grammar runs. Until then the grammar runs at once: a link that
  // parses consumes all it read, so only failures could read the same text again.
  bool InlineLinkFailed = false;
  // The definition an opener's label named when it was read (the label as the opener keeps
  // it), so that its reference need not look it up again.
  std::string_view KnownLabel;
  LinkReferenceDefinition* KnownDefinition = nullptr;

  void ResetForLeaf() noexcept {
    InlineLinkFailed = false;
    KnownLabel = {};
    KnownDefinition = nullptr;
    Openers.clear();
    PendingText = {};
    PendingEnd = 0;
    DeactivatedBelow = 0;
    Scans.ResetForLeaf();
  }

  // Whether a label read from `text` up to `end` can wait for its closing bracket: the pending
  // labels share one text.
  bool CanDeferLabelIn(std::string_view text, int end) noexcept {
    if (PendingText.data() == nullptr) {
      PendingText = text;
      PendingEnd = end;
    }
    return PendingText.data() == text.data() && PendingText.size() == text.size() &&
           PendingEnd == end;
  }

  // The innermost opener still in the tree.
  LinkDelimiterInline* Top() {
    while (!Openers.empty()) {
      LinkDelimiterInline* opener = Openers.back().Opener;
      if (opener->Parent() != nullptr && !opener->IsClosed()) return opener;
      Pop();
    }
    return nullptr;
  }

  void Pop() noexcept {
    Openers.pop_back();
    DeactivatedBelow = std::min(DeactivatedBelow, Openers.size());
  }

  // The entry of an opener of the stack, or null.
  OpenOpener* EntryOf(const LinkDelimiterInline* opener) {
    for (auto it = Openers.rbegin(); it != Openers.rend(); ++it) {
      if (it->Opener == opener) return &*it;
    }
    return nullptr;
  }

  // The deactivation of enclosing link openers after a link was made: the open openers are
  // exactly the ancestors that are link delimiters, and every link opener among them goes,
  // also those around an image opener ("[![[a](b)]](c)" makes no link of the outer brackets).
  void DeactivateOpeners() {
    for (std::size_t i = Openers.size(); i-- > DeactivatedBelow;) {
      LinkDelimiterInline* opener = Openers[i].Opener;
      if (opener->Parent() != nullptr && !opener->IsImage) opener->IsActive = false;
    }
    DeactivatedBelow = Openers.size();
  }
};

void RunPostProcessors(InlineProcessor& processor, Inline* root) {
  const auto postProcessors = processor.Parsers->PostInlineProcessors();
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
    if (processor.Inline == literal) processor.Inline = before;
    literal->Remove();
    literal = before;
  }
  if (LiteralInline* after = AsPlainLiteral(literal->NextSibling());
      after != nullptr && Continues(*literal, *after)) {
    literal->Content.End = after->Content.End;
    literal->Span.End = after->Span.End;
    if (processor.Inline == after) processor.Inline = literal;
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
  return processor.TrackTrivia ? LinkHelper::TryParseLabelTrivia(slice, allowEmpty, label, span)
                               : LinkHelper::TryParseLabel(slice, allowEmpty, label, span);
}

// The label an opener left for its closing bracket, read as `Match` would have read it; the
// definition is looked up only for `withDefinition` (an inline link needs just the span).
void CompleteLabel(InlineProcessor& processor, LinkState& state, OpenOpener* entry,
                   bool withDefinition) {
  if (entry == nullptr || entry->PendingLabel < 0) return;
  LinkDelimiterInline* opener = entry->Opener;
  StringSlice probe(state.PendingText, entry->PendingLabel, state.PendingEnd);
  SourceSpan localLabelSpan = SourceSpan::Empty();
  if (ParseLabel(processor, probe, false, state.Label, localLabelSpan)) {
    if (withDefinition) {
      Syntax::MarkdownDocument& document = *processor.Document;
      LinkReferenceDefinition* definition = nullptr;
      if (LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(document, state.Label,
                                                                           definition)) {
        opener->Label = document.CopyString(state.Label);
        state.KnownLabel = *opener->Label;
        state.KnownDefinition = definition;
      }
      entry->PendingLabel = -1;
    }
  } else {
    localLabelSpan = SourceSpan::Empty();
    entry->PendingLabel = -1;  // no label, whatever follows
  }
  opener->LabelSpan = processor.GetSourcePositionFromLocalSpan(localLabelSpan);
}

}  // namespace

LinkInlineParser::LinkInlineParser() { OpeningCharacters = {U'[', U']', U'!'}; }

bool LinkInlineParser::Match(InlineProcessor& processor, StringSlice& slice) {
  int line = 0;
  int column = 0;
  const int startOffset = slice.Start;
  const int startPosition = processor.GetSourcePosition(startOffset, line, column);

  char c = slice.CurrentChar();
  bool isImage = false;
  if (c == '!') {
    c = slice.NextChar();
    if (c != '[') return false;
    isImage = true;
  }
  if (c == ']') {
    slice.NextChar();
    if (processor.Inline == nullptr) return false;
    return TryProcessLinkOrImage(processor, slice);
  }
  if (c != '[') return false;

  // The label is kept only when the document defines it (a later collapsed or shortcut
  // reference uses it).
  Syntax::MarkdownDocument& document = *processor.Document;
  LinkState& state = GetLeafState<LinkState>(processor, *this);
  const std::string_view text = slice.Text;
  const int bracket = slice.Start;
  std::optional<std::string_view> label;
  SourceSpan localLabelSpan = SourceSpan::Empty();
  StringSlice labelWithTrivia;
  // Without trivia, nothing reads the label before the closing bracket, which reads it (and its
  // source span) from the same text of the same leaf with the same result; most brackets never
  // need it.
  const bool deferLabel =
      trackOpeners_ && !processor.TrackTrivia && state.CanDeferLabelIn(text, slice.End);
  if (!deferLabel) {
    StringSlice probe = slice;
    std::string& parsed = state.Label;
    if (ParseLabel(processor, probe, false, parsed, localLabelSpan)) {
      if (LinkReferenceDefinitionExtensions::ContainsLinkReferenceDefinition(document, parsed)) {
        label = document.CopyString(parsed);
      }
      labelWithTrivia = LabelAsWritten(text, bracket, probe.Start);
    } else {
      localLabelSpan = SourceSpan::Empty();
    }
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
  if (processor.TrackTrivia) {
    opener->GetOrSetTrivia<LinkDelimiterInline::TriviaProperties>().LabelWithTrivia =
        labelWithTrivia;
  }
  state.Openers.push_back({opener, startOffset, deferLabel ? bracket : -1});
  processor.Inline = opener;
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
  // The opener's entry on the stack, or null.
  OpenOpener* Entry;
  bool TrackOpeners;

  // A link was made: links cannot contain links.
  void DeactivateOpeners() const {
    if (TrackOpeners) {
      State.DeactivateOpeners();
    } else {
      MarkParentAsInactive(FormerParent);
    }
  }

  // The opener leaves the tree: off the stack (it is its top when the stack is used).
  void DropOpener() const {
    if (!State.Openers.empty() && State.Openers.back().Opener == Opener) State.Pop();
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

bool LinkInlineParser::TryProcessLinkOrImage(InlineProcessor& processor, StringSlice& slice) {
  LinkState& state = GetLeafState<LinkState>(processor, *this);
  LinkDelimiterInline* opener =
      trackOpeners_ ? state.Top() : processor.Inline->FirstParentOfType<LinkDelimiterInline>();
  if (opener == nullptr) return false;
  OpenOpener* entry = state.EntryOf(opener);
  const BracketClose close{
      processor, state,        opener, opener->Parent(), entry != nullptr ? entry->Offset : -1,
      entry,     trackOpeners_};

  if (!opener->IsActive) {
    InactiveBracketAsText(close, slice.Text);
    return false;
  }
  if (slice.CurrentChar() == '(' &&
      (!trackOpeners_ || !state.InlineLinkFailed || state.Scans.MayBeInlineLink(slice))) {
    CompleteLabel(processor, state, entry, /*withDefinition=*/false);
    if (TryProcessInlineLink(close, slice)) return true;
    state.InlineLinkFailed = true;
  }
  CompleteLabel(processor, state, entry, /*withDefinition=*/true);
  if (TryProcessReferenceLink(close, slice)) return true;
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
  close.Processor.Inline = last;
  JoinAdjacentLiterals(close.Processor, literal);
}

bool LinkInlineParser::TryProcessInlineLink(const BracketClose& close, StringSlice& slice) {
  InlineProcessor& processor = close.Processor;
  LinkDelimiterInline* opener = close.Opener;
  const std::string_view text = slice.Text;
  StringSlice tail = slice;
  std::string& url = close.State.Url;
  std::optional<std::string> title;
  SourceSpan urlSpan;
  SourceSpan titleSpan;
  Helpers::InlineLinkTrivia trivia;
  const bool parsed =
      processor.TrackTrivia
          ? LinkHelper::TryParseInlineLinkTrivia(tail, url, title, urlSpan, titleSpan, trivia)
          : LinkHelper::TryParseInlineLink(tail, url, title, urlSpan, titleSpan);
  if (!parsed) return false;

  Syntax::MarkdownDocument& document = *processor.Document;
  auto* link = processor.New<LinkInline>();
  link->Url = DecodeReferences(document, url);
  if (title) link->Title = DecodeReferences(document, *title);
  link->IsImage = opener->IsImage;
  link->LabelSpan = opener->LabelSpan;
  link->UrlSpan = processor.GetSourcePositionFromLocalSpan(urlSpan);
  link->TitleSpan = processor.GetSourcePositionFromLocalSpan(titleSpan);
  link->Span = SourceSpan(opener->Span.Start, processor.GetSourcePosition(tail.Start - 1));
  link->SetLine(opener->Line());
  link->SetColumn(opener->Column());
  if (processor.TrackTrivia) {
    auto toSlice = [text](SourceSpan span) {
      return span.IsEmpty() ? StringSlice(text, 0, -1) : StringSlice(text, span.Start, span.End);
    };
    auto& record = link->GetOrSetTrivia<LinkInline::TriviaProperties>();
    record.LabelWithTrivia = OpenerLabelWithTrivia(*opener);
    record.TriviaBeforeUrl = toSlice(trivia.TriviaBeforeUrl);
    record.UnescapedUrl = toSlice(trivia.RawUrl);
    record.UrlHasPointyBrackets = trivia.UrlHasPointyBrackets;
    record.TriviaAfterUrl = toSlice(trivia.TriviaAfterUrl);
    record.UnescapedTitle = toSlice(trivia.RawTitle);
    record.TitleEnclosingCharacter = trivia.TitleEnclosingCharacter;
    record.TriviaAfterTitle = toSlice(trivia.TriviaAfterTitle);
  }

  opener->ReplaceBy(link, true);
  close.DropOpener();
  slice = tail;
  processor.Inline = link;
  RunPostProcessors(processor, link);
  if (!opener->IsImage) close.DeactivateOpeners();
  link->MarkClosed();
  return true;
}

bool LinkInlineParser::TryProcessReferenceLink(const BracketClose& close, StringSlice& slice) {
  ReferenceLabel reference;
  if (!TryParseReferenceLabel(close, slice, reference)) return false;

  InlineProcessor& processor = close.Processor;
  LinkDelimiterInline* opener = close.Opener;
  const int endPosition = processor.GetSourcePosition(slice.Start - 1);
  const std::string_view label = *reference.Label;
  LinkReferenceDefinition* definition = nullptr;
  if (label.data() == close.State.KnownLabel.data() &&
      label.size() == close.State.KnownLabel.size()) {
    definition = close.State.KnownDefinition;
  } else {
    LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(*processor.Document, label,
                                                                     definition);
  }
  if (definition != nullptr &&
      ProcessLinkReference(processor, *definition, label, reference.Span, reference.IsShortcut,
                           opener, endPosition, reference.Kind, reference.WithTrivia)) {
    opener->Remove();
    close.DropOpener();
    if (!opener->IsImage) close.DeactivateOpeners();
    return true;
  }
  return false;
}

bool LinkInlineParser::TryParseReferenceLabel(const BracketClose& close, StringSlice& slice,
                                              ReferenceLabel& reference) {
  const LinkDelimiterInline& opener = *close.Opener;
  const char current = slice.CurrentChar();
  if (current == '[' && slice.PeekChar(1) == ']') {
    // "[label][]": the label is the first bracket's, and nothing else.
    reference.Label = opener.Label;
    reference.Span = opener.LabelSpan;
    reference.WithTrivia = OpenerLabelWithTrivia(opener);
    reference.Kind = LinkReferenceKind::Collapsed;
    slice.Start += 2;
    return reference.Label.has_value();
  }
  if (current == '[') {
    StringSlice probe = slice;
    SourceSpan localSpan;
    if (ParseLabel(close.Processor, probe, true, reference.Parsed, localSpan)) {
      // "[text][label]": that label alone, defined or not.
      reference.WithTrivia = LabelAsWritten(slice.Text, slice.Start, probe.Start);
      reference.Span = close.Processor.GetSourcePositionFromLocalSpan(localSpan);
      reference.Label = reference.Parsed;
      slice = probe;
      return true;
    }
    // A '[' that starts no label is text after a shortcut reference.
  }
  reference.Label = opener.Label;
  reference.WithTrivia = OpenerLabelWithTrivia(opener);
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
  close.Processor.Inline = last;
  JoinAdjacentLiterals(close.Processor, literal);
}

bool LinkInlineParser::ProcessLinkReference(InlineProcessor& processor, std::string_view label,
                                            SourceSpan labelSpan, bool isShortcut,
                                            LinkDelimiterInline* opener, int endPosition,
                                            LinkReferenceKind kind, StringSlice labelWithTrivia) {
  LinkReferenceDefinition* definition = nullptr;
  if (!LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(*processor.Document, label,
                                                                        definition)) {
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
  Syntax::MarkdownDocument& document = *processor.Document;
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
    if (processor.TrackTrivia) {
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
    while (Inline* child = opener->FirstChild()) child->Remove();
  }

  result->MarkClosed();
  RunPostProcessors(processor, result);
  processor.Inline = result;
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
