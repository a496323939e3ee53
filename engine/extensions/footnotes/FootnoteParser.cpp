#include "engine/extensions/footnotes/FootnoteParser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/extensions/footnotes/Footnote.h"
#include "engine/extensions/footnotes/FootnoteGroup.h"
#include "engine/extensions/footnotes/FootnoteLink.h"
#include "engine/extensions/footnotes/FootnoteLinkReferenceDefinition.h"
#include "engine/helpers/CharHelper.h"
#include "engine/helpers/LinkHelper.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/syntax/LinkReferenceDefinitionExtensions.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/LinkDelimiterInline.h"

namespace Zarodor::Extensions::Footnotes {

using Parsers::BlockProcessor;
using Parsers::BlockState;
using Parsers::InlineProcessor;
using Syntax::Block;
using Syntax::MarkdownDocument;
using Syntax::SourceSpan;
using Syntax::Inlines::ContainerInline;
using Syntax::Inlines::Inline;
using Syntax::Inlines::LinkDelimiterInline;

namespace {

const Syntax::LinkReferenceDefinition::CreateLinkInlineDelegate& SharedCreateLink() {
  static const Syntax::LinkReferenceDefinition::CreateLinkInlineDelegate shared =
      &FootnoteParser::CreateLinkToFootnote;
  return shared;
}

// The footnote that holds `block`, or null for a block outside every footnote.
const Footnote* EnclosingFootnote(const Block* block) {
  for (; block != nullptr; block = block->Parent()) {
    if (const auto* footnote = Syntax::As<Footnote>(block)) return footnote;
  }
  return nullptr;
}

// Whether `opener`, the link opener around a reference's text, holds the label of `definition`
// itself (a shortcut or collapsed reference), not a text of its own.
bool NamesDefinition(InlineProcessor& processor, const Inline* opener,
                     const Syntax::LinkReferenceDefinition& definition) {
  if (opener == nullptr || !Syntax::IsExactly<LinkDelimiterInline>(*opener)) return true;
  const auto& label = static_cast<const LinkDelimiterInline*>(opener)->Label;
  Syntax::LinkReferenceDefinition* named = nullptr;
  return label.has_value() &&
         Syntax::LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(
             *processor.Document(), *label, named) &&
         named == &definition;
}

// Keeps the referenced footnotes, ordered by first reference, and drops the others, in one pass
// over the group (and one sort).
std::vector<Footnote*> KeepReferencedInOrder(FootnoteGroup& group) {
  std::vector<Footnote*> kept;
  kept.reserve(static_cast<std::size_t>(group.Count()));
  for (Block* child : group.Children()) {
    auto* footnote = Syntax::As<Footnote>(child);
    if (footnote != nullptr && footnote->Order >= 0) kept.push_back(footnote);
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Footnote* a, const Footnote* b) { return a->Order < b->Order; });
  group.Clear();
  for (Footnote* footnote : kept) group.Add(footnote);
  return kept;
}

// The paragraph that receives the back links: the footnote's last block when it is a paragraph,
// else a new one.
ContainerInline& BackLinkParagraphRoot(MarkdownDocument& document, Footnote& footnote) {
  Block* last = footnote.LastChild();
  Syntax::ParagraphBlock* paragraph = nullptr;
  if (last != nullptr && last->GetNodeType() == Syntax::NodeType::ParagraphBlock) {
    paragraph = static_cast<Syntax::ParagraphBlock*>(last);
  } else {
    paragraph = document.New<Syntax::ParagraphBlock>(nullptr);
    paragraph->SetLine(0);
    footnote.Add(paragraph);
  }
  if (paragraph->Inline() == nullptr) paragraph->SetInline(document.New<ContainerInline>());
  return *paragraph->Inline();
}

// Numbers the references of the kept footnotes across the whole group and appends one back link
// per reference. A reference that sat in a dropped footnote is gone with it: it gets no number
// and no back link.
void AddBackLinks(MarkdownDocument& document, const std::vector<Footnote*>& kept) {
  int linkIndex = 0;
  for (Footnote* footnote : kept) {
    ContainerInline* root = nullptr;
    for (FootnoteLink* link = footnote->FirstLink; link != nullptr; link = link->NextLink) {
      if (link->Holder != nullptr && link->Holder->Order < 0) continue;
      link->Index = ++linkIndex;
      if (root == nullptr) root = &BackLinkParagraphRoot(document, *footnote);
      root->AppendChild(document.New<FootnoteLink>(footnote, link->Index, /*isBackLink=*/true));
    }
  }
}

}  // namespace

FootnoteParser::FootnoteParser() {
  OpeningCharacters = {U'['};
  AllowsLazyLines = false;
}

Syntax::DataKey FootnoteParser::DocumentKey() noexcept { return Syntax::TypeKey<Footnote>(); }

BlockState FootnoteParser::TryOpen(BlockProcessor& processor) {
  return TryOpen(processor, /*continuing=*/false);
}

BlockState FootnoteParser::TryOpen(BlockProcessor& processor, bool continuing) {
  if (processor.IsCodeIndent()) return BlockState::None;
  Syntax::ContainerBlock* container = processor.GetCurrentContainerOpened();
  if (container == nullptr) return BlockState::None;
  const bool placeOk = continuing ? Syntax::Is<FootnoteGroup>(*container)
                                  : container->GetNodeType() == Syntax::NodeType::MarkdownDocument;
  if (!placeOk) return BlockState::None;

  const int labelColumn = processor.Column();
  const int labelStart = processor.Start();
  Helpers::StringSlice line = processor.Line();
  std::string label;
  SourceSpan labelSpan;
  if (!Helpers::LinkHelper::TryParseLabel(line, label, labelSpan) || label[0] != '^' ||
      line.CurrentChar() != ':') {
    return BlockState::None;
  }
  processor.SetCursor(
      line.Start,
      processor.Column() +
          static_cast<int>(Helpers::CharHelper::CountCodePoints(
              processor.Line().Text.substr(static_cast<std::size_t>(labelStart),
                                           static_cast<std::size_t>(line.Start - labelStart)))));
  processor.NextChar();

  MarkdownDocument& document = *processor.Document();
  auto* footnote = processor.New<Footnote>(this);
  footnote->Label = document.CopyString(label);
  footnote->LabelSpan = labelSpan;
  footnote->SetColumn(processor.Column());
  footnote->Span = SourceSpan(processor.Start(), processor.Line().End);
  GetOrCreateGroup(processor).Add(footnote);

  auto* definition = processor.New<FootnoteLinkReferenceDefinition>(footnote);
  definition->IsOpen = false;
  definition->CreateLinkInline = SharedCreateLink();
  definition->SetLine(processor.LineIndex());
  definition->SetColumn(labelColumn);
  definition->Span = SourceSpan(labelStart, processor.Start() - 2);
  definition->Label = footnote->Label;
  definition->LabelSpan = labelSpan;
  Syntax::LinkReferenceDefinitionExtensions::GetLinkReferenceDefinitions(
      document, /*addGroup=*/!processor.TrackTrivia())
      .Set(footnote->Label, definition);

  processor.PushNewBlock(footnote);
  return BlockState::Continue;
}

FootnoteGroup& FootnoteParser::GetOrCreateGroup(BlockProcessor& processor) {
  MarkdownDocument& document = *processor.Document();
  if (auto* group = document.GetData<FootnoteGroup>(DocumentKey())) return *group;
  auto* group = processor.New<FootnoteGroup>(this);
  document.Add(group);
  document.SetData(DocumentKey(), group);
  group->InlinesBeginSubscription =
      document.ProcessInlinesBegin().Subscribe(&FootnoteParser::Document_ProcessInlinesBegin);
  return *group;
}

BlockState FootnoteParser::TryContinue(BlockProcessor& processor, Block& block) {
  auto& footnote = static_cast<Footnote&>(block);
  const Block* current = processor.CurrentBlock();
  const bool breakable = current == nullptr || current->IsBreakable;
  if (processor.IsBlankLine()) {
    // Noted also when an open fence takes the line: a line at column 0 after it still ends the
    // footnote, and the fence with it, as the end of a list item ends one.
    footnote.IsLastLineEmpty = true;
    // The blocks inside see the blank line, as inside a list item: a list stays one (and
    // loose), an indented code block keeps it.
    if (breakable) return BlockState::Continue;
  } else {
    if (processor.Column() == 0) {
      if (footnote.IsLastLineEmpty) return BlockState::None;
      // Directly below its content, an open fence takes the line whatever it holds.
      if (breakable && TryOpen(processor, /*continuing=*/true) == BlockState::Continue) {
        processor.Close(&footnote);
        return BlockState::Continue;
      }
    }
    footnote.IsLastLineEmpty = false;
  }
  if (processor.IsCodeIndent()) processor.GoToColumn(processor.ColumnBeforeIndent() + 4);
  return BlockState::Continue;
}

Inline* FootnoteParser::CreateLinkToFootnote(InlineProcessor& processor,
                                             Syntax::LinkReferenceDefinition& definition,
                                             Inline* linkText) {
  // A reference shows no text of its own: "[text][^1]" would lose "text", so it stays text and
  // the "[^1]" after it is read as a reference of its own.
  if (linkText != nullptr && !NamesDefinition(processor, linkText->Parent(), definition)) {
    return nullptr;
  }
  Footnote* footnote = static_cast<FootnoteLinkReferenceDefinition&>(definition).Footnote;
  if (footnote->Order < 0) {
    auto* group = processor.Document()->GetData<FootnoteGroup>(DocumentKey());
    footnote->Order = ++group->CurrentOrder;
  }
  // Made in the document's arena: the group's end and the deferred number read it after the
  // inlines around it may be gone.
  auto* link = processor.Document()->New<FootnoteLink>(footnote);
  link->Holder = EnclosingFootnote(processor.Block());
  if (footnote->LastLink != nullptr) {
    footnote->LastLink->NextLink = link;
  } else {
    footnote->FirstLink = link;
  }
  footnote->LastLink = link;
  return link;
}

void FootnoteParser::Document_ProcessInlinesBegin(InlineProcessor& processor, Inline* /*inl*/) {
  MarkdownDocument& document = *processor.Document();
  auto* group = document.GetData<FootnoteGroup>(DocumentKey());
  if (group == nullptr) return;
  document.ProcessInlinesBegin().Unsubscribe(group->InlinesBeginSubscription);
  processor.KeepBlockToEnd(*group, &FootnoteParser::Document_ProcessInlinesEnd);
  // A reference's number is known only at the end: unless it can be filled in then, nothing may
  // be written before.
  if (!processor.DefersOutput()) processor.KeepTreeToEnd();
}

void FootnoteParser::Document_ProcessInlinesEnd(InlineProcessor& processor, Inline* /*inl*/) {
  MarkdownDocument& document = *processor.Document();
  auto* group = document.GetData<FootnoteGroup>(DocumentKey());
  if (group == nullptr) return;
  document.Remove(group);
  document.Add(group);
  document.RemoveData(DocumentKey());

  AddBackLinks(document, KeepReferencedInOrder(*group));
}

}  // namespace Zarodor::Extensions::Footnotes
