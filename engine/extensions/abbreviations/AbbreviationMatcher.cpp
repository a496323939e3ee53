#include "engine/extensions/abbreviations/AbbreviationMatcher.h"

#include <algorithm>
#include <cstring>
#include <limits>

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

// Whether a word may start at `p`: the start of the leaf text (`leafStart`; the markers of its
// containers may stand before it, as in ">HTML"), or just after white space.
bool IsWordStart(std::string_view text, int leafStart, int p) noexcept {
  if (p <= leafStart) return true;
  if (CharHelper::IsUtf8Continuation(text[static_cast<std::size_t>(p)])) return false;
  const char before = text[static_cast<std::size_t>(p - 1)];
  if (static_cast<unsigned char>(before) < 0x80) return CharHelper::IsWhitespace(before);
  return CharHelper::IsWhitespace(
      CharHelper::DecodeUtf8Before(text, static_cast<std::size_t>(p)).CodePoint);
}

// Where the current leaf's text starts in the text of `content`, one of its literals.
int LeafTextStart(const Parsers::InlineProcessor& processor, const StringSlice& content) noexcept {
  return content.Start - static_cast<int>(processor.TextBefore(content).size());
}

LiteralInline* AsLiteral(Syntax::Inlines::Inline* inl) noexcept {
  if (inl == nullptr) return nullptr;
  if (inl->GetNodeType() == Syntax::NodeType::LiteralInline)
    return static_cast<LiteralInline*>(inl);
  return Syntax::As<LiteralInline>(inl);
}

}  // namespace

AbbreviationMatcher::AbbreviationMatcher(AbbreviationDictionary& abbreviations)
    : abbreviations_(abbreviations) {
  Build();
}

void AbbreviationMatcher::Build() {
  labels_ = abbreviations_.ByLabel();
  version_ = abbreviations_.Version();
  unmatched_ = nullptr;
  const auto count = static_cast<std::int32_t>(labels_.size());
  // The empty label (only the helper's callers can store one) sorts first and is never matched.
  const std::int32_t first = count > 0 && LabelAt(0).empty() ? 1 : 0;
  std::array<std::int32_t, 256> counts{};
  shortest_.fill(std::numeric_limits<std::int32_t>::max());
  longest_.fill(0);
  for (std::int32_t i = first; i < count; ++i) {
    const std::string_view label = LabelAt(i);
    const auto byte = static_cast<unsigned char>(label.front());
    ++counts[byte];
    const auto length = static_cast<std::int32_t>(label.size());
    shortest_[byte] = std::min(shortest_[byte], length);
    longest_[byte] = std::max(longest_[byte], length);
  }
  int firstBytes = 0;
  firstByte_[0] = first;
  isFirstByte_.fill(false);
  onlyFirstByte_ = -1;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::size_t>(b);
    firstByte_[byte + 1] = firstByte_[byte] + counts[byte];
    if (counts[byte] > 0) {
      isFirstByte_[byte] = true;
      onlyFirstByte_ = ++firstBytes == 1 ? b : -1;
    }
  }
  // In label order, the labels that are prefixes of the current one are on the stack, the
  // longest last; their number is the label's depth in the chain.
  links_.assign(static_cast<std::size_t>(count), Link{});
  std::vector<std::int32_t> prefixes;
  std::vector<std::int32_t> depths(static_cast<std::size_t>(count), 0);
  const auto depth = [&](std::int32_t i) {
    return i < 0 ? -1 : depths[static_cast<std::size_t>(i)];
  };
  for (std::int32_t i = first; i < count; ++i) {
    const std::string_view label = LabelAt(i);
    while (!prefixes.empty() && !label.starts_with(LabelAt(prefixes.back()))) prefixes.pop_back();
    Link& link = links_[static_cast<std::size_t>(i)];
    depths[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(prefixes.size());
    if (!prefixes.empty()) {
      const std::int32_t parent = prefixes.back();
      // Skew-binary jumps: any depth of the chain is reached in logarithmic steps.
      const std::int32_t up = links_[static_cast<std::size_t>(parent)].Jump;
      const std::int32_t upUp = up < 0 ? -1 : links_[static_cast<std::size_t>(up)].Jump;
      link.Shorter = parent;
      link.Jump = up >= 0 && depth(parent) - depth(up) == depth(up) - depth(upUp) ? upUp : parent;
    }
    prefixes.push_back(i);
  }
}

int AbbreviationMatcher::ScanStart(const Syntax::Block* leaf,
                                   const LiteralInline& literal) const noexcept {
  const StringSlice& content = literal.Content;
  // The leaf too: rendered in stages, a later leaf's literal and text may reuse the memory.
  if (&literal != unmatched_ || leaf != unmatchedLeaf_ || content.Text.data() != unmatchedText_ ||
      content.Start != unmatchedStart_ || content.End < unmatchedEnd_) {
    return content.Start;
  }
  return resume_;
}

void AbbreviationMatcher::RememberUnmatched(const Syntax::Block* leaf, const LiteralInline& literal,
                                            int resume) noexcept {
  unmatched_ = &literal;
  unmatchedLeaf_ = leaf;
  unmatchedText_ = literal.Content.Text.data();
  unmatchedStart_ = literal.Content.Start;
  unmatchedEnd_ = literal.Content.End;
  resume_ = resume;
}

int AbbreviationMatcher::NextCandidate(std::string_view text, int from, int end) const noexcept {
  if (from > end) return -1;
  if (onlyFirstByte_ >= 0) {
    const void* hit =
        std::memchr(text.data() + from, onlyFirstByte_, static_cast<std::size_t>(end - from + 1));
    return hit == nullptr ? -1 : static_cast<int>(static_cast<const char*>(hit) - text.data());
  }
  for (int p = from; p <= end; ++p) {
    if (isFirstByte_[static_cast<unsigned char>(text[static_cast<std::size_t>(p)])]) return p;
  }
  return -1;
}

std::int32_t AbbreviationMatcher::LongestLabel(std::string_view rest, bool& open) const noexcept {
  const auto byte = static_cast<std::size_t>(static_cast<unsigned char>(rest.front()));
  const std::int32_t begin = firstByte_[byte];
  const std::int32_t end = firstByte_[byte + 1];
  // A longer text may fit a label here while it is shorter than the longest one. Asked without
  // comparing: where a long label nearly fits, as in a literal grown again and again, no
  // comparison runs over the whole rest.
  open = rest.size() < static_cast<std::size_t>(longest_[byte]);
  if (rest.size() < static_cast<std::size_t>(shortest_[byte])) return -1;
  // The first label after `rest` in byte order.
  std::int32_t low = begin;
  std::int32_t high = end;
  while (low < high) {
    const std::int32_t middle = low + (high - low) / 2;
    if (LabelAt(middle) <= rest) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // A label that begins `rest` begins the last label not after it too, and is no longer than
  // their common beginning.
  std::int32_t index = low - 1;
  if (index < begin) return -1;
  const std::string_view below = LabelAt(index);
  const std::size_t limit = std::min(below.size(), rest.size());
  std::size_t common = 0;
  while (common < limit && below[common] == rest[common]) ++common;
  // The longest label of `below`'s chain that is no longer than the common beginning; lengths
  // fall along the chain, so a jump to one still too long skips only labels too long.
  while (index >= 0 && LabelAt(index).size() > common) {
    const Link& link = links_[static_cast<std::size_t>(index)];
    index = link.Jump >= 0 && LabelAt(link.Jump).size() > common ? link.Jump : link.Shorter;
  }
  return index;
}

bool AbbreviationMatcher::FindNext(const StringSlice& content, int leafStart, int position,
                                   Match& match, int& resume) const {
  const std::string_view text = content.Text;
  const int end = content.End;
  resume = end + 1;
  for (int p = NextCandidate(text, position, end); p >= 0; p = NextCandidate(text, p + 1, end)) {
    if (!IsWordStart(text, leafStart, p)) continue;
    bool open = false;
    const std::int32_t found = LongestLabel(
        text.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(end - p + 1)), open);
    if (open && resume > end) resume = p;
    if (found < 0) continue;
    AbbreviationDictionary::Definition* definition = labels_[static_cast<std::size_t>(found)];
    if (!AbbreviationParser::IsValidAbbreviationEnding(definition->Label, content, p)) continue;
    match = Match{p, definition, static_cast<int>(definition->Label.size())};
    return true;
  }
  return false;
}

void AbbreviationMatcher::LiteralPostMatch(Parsers::InlineProcessor& processor,
                                           StringSlice& /*slice*/) {
  LiteralInline* literal = AsLiteral(processor.Inline());
  if (literal == nullptr) return;
  if (version_ != abbreviations_.Version()) [[unlikely]] {
    Build();
  }
  const StringSlice& content = literal->Content;
  const int from = ScanStart(processor.Block(), *literal);
  // Most literals hold no byte that begins a label: no further look, and the call stays small
  // for them.
  if (NextCandidate(content.Text, from, content.End) < 0) {
    RememberUnmatched(processor.Block(), *literal, content.End + 1);
    return;
  }
  MatchCandidate(processor, *literal, from);
}

[[gnu::noinline]] void AbbreviationMatcher::MatchCandidate(Parsers::InlineProcessor& processor,
                                                           LiteralInline& literal, int from) {
  const StringSlice& content = literal.Content;
  Match match;
  int resume;
  if (!FindNext(content, LeafTextStart(processor, content), from, match, resume)) {
    RememberUnmatched(processor.Block(), literal, resume);
    return;
  }
  unmatched_ = nullptr;
  Split(processor, literal, match);
}

void AbbreviationMatcher::Split(Parsers::InlineProcessor& processor, LiteralInline& literal,
                                Match match) {
  const StringSlice content = literal.Content;
  const int leafStart = LeafTextStart(processor, content);
  const int spanEnd = literal.Span.End;
  ContainerInline* container = literal.Parent();
  if (container == nullptr) {
    // Stands in the literal's place; closed, since what follows comes after it.
    container = processor.New<ContainerInline>();
    container->Span = literal.Span;
    container->SetLine(literal.Line());
    container->SetColumn(literal.Column());
    container->MarkClosed();
  }
  LiteralInline* current = &literal;
  int currentStart = content.Start;
  int resume = 0;
  do {
    auto* found = processor.New<AbbreviationInline>(abbreviations_.AbbreviationOf(*match.Found));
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

    const int position = match.Position + match.Length;
    if (position > content.End) {
      current = nullptr;
      break;
    }
    current = processor.New<LiteralInline>(StringSlice(content.Text, position, content.End));
    current->Span = Syntax::SourceSpan(found->Span.End + 1, spanEnd);
    current->SetLine(line);
    current->SetColumn(column + match.Length);
    currentStart = position;
  } while (FindNext(content, leafStart, currentStart, match, resume));

  if (current != nullptr && current->Parent() == nullptr) container->AppendChild(current);
  processor.Emit(container);
}

}  // namespace Zarodor::Extensions::Abbreviations
