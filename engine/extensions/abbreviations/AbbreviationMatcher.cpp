#include "engine/extensions/abbreviations/AbbreviationMatcher.h"

#include <algorithm>

#include "engine/extensions/abbreviations/Abbreviation.h"
#include "engine/extensions/abbreviations/AbbreviationHelper.h"
#include "engine/extensions/abbreviations/AbbreviationInline.h"
#include "engine/extensions/abbreviations/AbbreviationParser.h"
#include "engine/helpers/CharHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::Abbreviations {

using Helpers::CharHelper;
using Helpers::StringSlice;
using Syntax::Inlines::ContainerInline;
using Syntax::Inlines::LiteralInline;

namespace {

// Whether a word may start at `p`: the start of the leaf text, or just after white space.
bool IsWordStart(std::string_view text, int p) noexcept {
  if (p == 0) return true;
  if (CharHelper::IsUtf8Continuation(text[static_cast<std::size_t>(p)])) return false;
  const char before = text[static_cast<std::size_t>(p - 1)];
  if (static_cast<unsigned char>(before) < 0x80) return CharHelper::IsWhitespace(before);
  return CharHelper::IsWhitespace(
      CharHelper::DecodeUtf8Before(text, static_cast<std::size_t>(p)).CodePoint);
}

LiteralInline* AsLiteral(Syntax::Inlines::Inline* inl) noexcept {
  if (inl == nullptr) return nullptr;
  if (inl->GetNodeType() == Syntax::NodeType::LiteralInline)
    return static_cast<LiteralInline*>(inl);
  return Syntax::As<LiteralInline>(inl);
}

}  // namespace

AbbreviationMatcher::AbbreviationMatcher(const AbbreviationDictionary& abbreviations)
    : labels_(static_cast<std::int32_t>(abbreviations.Items.size()),
              static_cast<std::int32_t>(2 * abbreviations.Items.size()),
              static_cast<std::int32_t>(2 * abbreviations.Items.size())) {
  for (const auto& [label, abbreviation] : abbreviations.Items) {
    labels_.Add(std::string_view(label), abbreviation);
    longestLabel_ = std::max(longestLabel_, static_cast<int>(label.size()));
    if (!label.empty()) firstBytes_[static_cast<unsigned char>(label.front())] = true;
  }
}

int AbbreviationMatcher::ScanStart(const Syntax::Block* leaf,
                                   const LiteralInline& literal) const noexcept {
  const StringSlice& content = literal.Content;
  const StringSlice& before = unmatchedContent_;
  // The leaf too: rendered in stages, a later leaf's literal and text may reuse the memory.
  if (&literal != unmatched_ || leaf != unmatchedLeaf_ ||
      content.Text.data() != before.Text.data() || content.Start != before.Start ||
      content.End < before.End) {
    return content.Start;
  }
  // Every word start of the old content failed, and keeps failing unless a longer label now
  // fits: only starts within one label length of the old end can match.
  return std::max(int{content.Start}, before.End + 2 - longestLabel_);
}

bool AbbreviationMatcher::FindNext(const StringSlice& content, int& position, Match& match) const {
  const std::string_view text = content.Text;
  for (int p = position; p <= content.End; ++p) {
    if (!firstBytes_[static_cast<unsigned char>(text[static_cast<std::size_t>(p)])]) continue;
    if (!IsWordStart(text, p)) continue;
    const auto* found = static_cast<const decltype(labels_)::KeyValuePair*>(nullptr);
    const std::string_view rest =
        text.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(content.End - p + 1));
    if (!labels_.TryMatchLongest(rest, found)) continue;
    if (!AbbreviationParser::IsValidAbbreviationEnding(found->first, content, p)) continue;
    match = Match{p, found->second, static_cast<int>(found->first.size())};
    position = p;
    return true;
  }
  position = content.End + 1;
  return false;
}

void AbbreviationMatcher::LiteralPostMatch(Parsers::InlineProcessor& processor,
                                           StringSlice& /*slice*/) {
  LiteralInline* literal = AsLiteral(processor.Inline);
  if (literal == nullptr || labels_.Count() == 0) return;
  Split(processor, *literal, ScanStart(processor.Block, *literal));
}

void AbbreviationMatcher::Split(Parsers::InlineProcessor& processor, LiteralInline& literal,
                                int from) {
  const StringSlice content = literal.Content;
  const int spanEnd = literal.Span.End;
  ContainerInline* container = nullptr;
  LiteralInline* current = &literal;
  int currentStart = content.Start;
  int position = from;
  Match match{};
  while (current != nullptr && FindNext(content, position, match)) {
    if (container == nullptr) {
      container = literal.Parent();
      if (container == nullptr) {
        // Stands in the literal's place; closed, since what follows comes after it.
        container = processor.New<ContainerInline>();
        container->Span = literal.Span;
        container->SetLine(literal.Line());
        container->SetColumn(literal.Column());
        container->MarkClosed();
      }
    }
    auto* found = processor.New<AbbreviationInline>(const_cast<Abbreviation*>(match.Found));
    int line = 0;
    int column = 0;
    found->Span.Start = processor.GetSourcePosition(match.Position, line, column);
    found->Span.End = found->Span.Start + match.Length - 1;
    found->SetLine(line);
    found->SetColumn(column);

    if (match.Position != currentStart && current->Parent() == nullptr) {
      container->AppendChild(current);
    }
    current->Content.End = match.Position - 1;
    current->Span.End = found->Span.Start - 1;
    container->AppendChild(found);

    position = match.Position + match.Length;
    if (position > content.End) {
      current = nullptr;
      break;
    }
    current = processor.New<LiteralInline>(StringSlice(content.Text, position, content.End));
    current->Span = Syntax::SourceSpan(found->Span.End + 1, spanEnd);
    current->SetLine(line);
    current->SetColumn(column + match.Length);
    currentStart = position;
  }

  if (container == nullptr) {
    unmatched_ = &literal;
    unmatchedLeaf_ = processor.Block;
    unmatchedContent_ = content;
    return;
  }
  unmatched_ = nullptr;
  if (current != nullptr && current->Parent() == nullptr) container->AppendChild(current);
  processor.Inline = container;
}

}  // namespace Zarodor::Extensions::Abbreviations
