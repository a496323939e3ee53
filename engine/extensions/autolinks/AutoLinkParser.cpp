#include "engine/extensions/autolinks/AutoLinkParser.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/LinkHelper.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/parsers/inlines/LinkInlineParser.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/inlines/EmphasisDelimiterInline.h"
#include "engine/syntax/inlines/HtmlInline.h"
#include "engine/syntax/inlines/LinkDelimiterInline.h"
#include "engine/syntax/inlines/LinkInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::AutoLinks {

using Helpers::CharHelper;
using Helpers::StringSlice;
using Syntax::NodeType;
using Syntax::Inlines::ContainerInline;
using Syntax::Inlines::DelimiterType;
using Syntax::Inlines::Inline;

namespace {

/// What the context test found out about the inlines of the current leaf, so that each inline
/// is looked at once per leaf however many addresses follow it.
struct AutoLinkLeafState {
  /// What the open containers from one container up to the root hold.
  struct Chain {
    AutoLinkParser::PendingEmphasis Pending;
    /// The sum over the active link delimiters (+1 opening, -1 closing).
    int LinkCount = 0;
    /// The deepest active link delimiter of the chain. While it stays active, none above it
    /// can have been switched off (links switch openers off from the newest back), so the
    /// entry holds; once it is off, the entry is made again.
    const Syntax::Inlines::LinkDelimiterInline* DeepestActive = nullptr;
  };

  /// Where the search of the leaf's text for the start of an anchor tag goes on, and whether
  /// it found one: without one no walk back for an anchor is needed.
  std::size_t AnchorSearchFrom = 0;
  bool AnchorStartSeen = false;
  /// For each inline walked from: whether the walk back from it meets an opening anchor tag
  /// before a closing one. Every inline of one walk shares the walk's answer.
  std::unordered_map<const Inline*, bool> InsideAnchor;
  std::unordered_map<const ContainerInline*, Chain> Chains;
  // Scratch lists of the walks.
  std::vector<const Inline*> Walked;
  std::vector<const ContainerInline*> Containers;
  /// The address being read; its room serves every address of the document.
  std::string Link;

  void ResetForLeaf() {
    AnchorSearchFrom = 0;
    AnchorStartSeen = false;
    // A table grown by a long leaf is dropped rather than cleared bucket by bucket at every
    // later leaf.
    constexpr std::size_t LargeTable = 256;
    if (InsideAnchor.bucket_count() > LargeTable) InsideAnchor = {};
    if (Chains.bucket_count() > LargeTable) Chains = {};
    InsideAnchor.clear();
    Chains.clear();
  }
};

// Whether `before`, the leaf's text before an address, holds '<' followed by an 'a' of either
// case, the start of every anchor tag. Each call goes on where the last one stopped, so a leaf's
// text is searched once however many addresses it holds.
bool MayFollowAnchor(AutoLinkLeafState& state, std::string_view before) {
  if (state.AnchorStartSeen) return true;
  std::size_t at = before.find('<', std::min(state.AnchorSearchFrom, before.size()));
  for (; at != std::string_view::npos && at + 1 < before.size(); at = before.find('<', at + 1)) {
    if (before[at + 1] == 'a' || before[at + 1] == 'A') {
      state.AnchorStartSeen = true;
      return true;
    }
  }
  // A '<' that ends the text is looked at again once the text goes on.
  state.AnchorSearchFrom = at == std::string_view::npos ? before.size() : at;
  return false;
}

// Whether `tag` opens (`closing` false) or closes an `a` element: "<a" or "</a", in either
// case, followed by the end of the tag name.
bool IsAnchorTag(std::string_view tag, bool closing) {
  const std::size_t nameStart = closing ? 2 : 1;
  if (tag.size() <= nameStart + 1 || tag[0] != '<' || (closing && tag[1] != '/')) return false;
  if (tag[nameStart] != 'a' && tag[nameStart] != 'A') return false;
  const char after = tag[nameStart + 1];
  return after == '>' || after == '/' || CharHelper::IsWhitespace(after);
}

// The walk back from `start` (previous siblings, else the parent) to the nearest anchor tag.
bool IsInsideAnchor(AutoLinkLeafState& state, const Inline* start) {
  state.Walked.clear();
  bool inside = false;
  for (const Inline* node = start; node != nullptr;) {
    if (const auto known = state.InsideAnchor.find(node); known != state.InsideAnchor.end()) {
      inside = known->second;
      break;
    }
    state.Walked.push_back(node);
    if (node->GetNodeType() == NodeType::HtmlInline) {
      const std::string_view tag = static_cast<const Syntax::Inlines::HtmlInline*>(node)->Tag;
      if (IsAnchorTag(tag, /*closing=*/true)) break;
      if (IsAnchorTag(tag, /*closing=*/false)) {
        inside = true;
        break;
      }
    }
    node = node->PreviousSibling() != nullptr ? node->PreviousSibling() : node->Parent();
  }
  for (const Inline* walked : state.Walked) state.InsideAnchor.emplace(walked, inside);
  return inside;
}

// What one container adds to the chain below it.
void AddToChain(const ContainerInline& container, AutoLinkLeafState::Chain& chain) {
  if (container.GetNodeType() == NodeType::LinkDelimiterInline) {
    const auto& link = static_cast<const Syntax::Inlines::LinkDelimiterInline&>(container);
    if (!link.IsActive) return;
    if ((link.Type & DelimiterType::Open) != DelimiterType::None) {
      ++chain.LinkCount;
    } else if ((link.Type & DelimiterType::Close) != DelimiterType::None) {
      --chain.LinkCount;
    }
    chain.DeepestActive = &link;
  } else if (container.GetNodeType() == NodeType::EmphasisDelimiterInline) {
    const auto& emphasis = static_cast<const Syntax::Inlines::EmphasisDelimiterInline&>(container);
    chain.Pending.set(static_cast<unsigned char>(emphasis.DelimiterChar));
  }
}

// Chains this short are summed directly: memo entries would cost more than the walk they save.
// Every unresolved emphasis run is a container of what follows it, so running text with some
// markup stands a dozen containers deep.
constexpr int DirectChainDepth = 64;

// The chain from the nearest container at or above `start` up to the root.
AutoLinkLeafState::Chain ChainAbove(AutoLinkLeafState& state, const Inline* start) {
  AutoLinkLeafState::Chain chain;
  const ContainerInline* nearest = start != nullptr && start->IsContainerInline()
                                       ? static_cast<const ContainerInline*>(start)
                                       : (start != nullptr ? start->Parent() : nullptr);
  const ContainerInline* container = nearest;
  for (int depth = 0; container != nullptr && depth < DirectChainDepth; ++depth) {
    container = container->Parent();
  }
  if (container == nullptr) {
    for (container = nearest; container != nullptr; container = container->Parent()) {
      AddToChain(*container, chain);
    }
    return chain;
  }

  state.Containers.clear();
  for (container = nearest; container != nullptr; container = container->Parent()) {
    if (const auto known = state.Chains.find(container); known != state.Chains.end()) {
      const auto* deepest = known->second.DeepestActive;
      if (deepest == nullptr || deepest->IsActive) {
        chain = known->second;
        break;
      }
    }
    state.Containers.push_back(container);
  }
  // From the top down, each container's entry is its own part over the entry above it.
  for (auto it = state.Containers.rbegin(); it != state.Containers.rend(); ++it) {
    AutoLinkLeafState::Chain own = chain;
    own.DeepestActive = nullptr;
    AddToChain(**it, own);
    if (own.DeepestActive == nullptr) own.DeepestActive = chain.DeepestActive;
    chain = own;
    state.Chains.insert_or_assign(*it, chain);
  }
  return chain;
}

// Whether the text from `end` on is a run of pending emphasis characters that ends where an
// address may end: the final punctuation before such a run ends the sentence, as it does before
// a space.
bool EndsBeforeClosingRun(const StringSlice& slice, int end,
                          const AutoLinkParser::PendingEmphasis& pending) {
  const StringSlice rest(slice.Text, end, slice.End);
  int i = 0;
  while (pending.test(static_cast<unsigned char>(rest.PeekChar(i)))) ++i;
  const char after = rest.PeekChar(i);
  return i > 0 && (after == '\0' || after == ' ' || after == '<' || CharHelper::IsControl(after));
}

std::size_t CountOf(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + piece.size())) {
    ++count;
  }
  return count;
}

// Drops the final punctuation at the end of `kept` (an ellipsis, "?!", a full stop before a
// closing quote).
void DropFinalPunctuation(std::string_view& kept) {
  while (!kept.empty() && Helpers::LinkHelper::IsAutolinkTrailingPunctuation(kept.back())) {
    kept.remove_suffix(1);
  }
}

// Gives back what ends the sentence around the address: all its final punctuation, and the
// quotes and brackets that close around it but that nothing in it opens ('"' and '\'' open
// themselves), as in `"see http://x.example/a."`. The counts are taken once, so a long run of
// closers costs one pass.
void DropProseEnd(std::string& link) {
  struct Pair {
    std::string_view Open;
    std::string_view Close;
  };
  static constexpr Pair Pairs[] = {
      {"\"", "\""}, {"'", "'"},           {"(", ")"},           {"[", "]"},          {"{", "}"},
      {"<", ">"},   {"\u201C", "\u201D"}, {"\u2018", "\u2019"}, {"\u00AB", "\u00BB"}};
  constexpr std::size_t PairCount = std::size(Pairs);
  std::size_t opened[PairCount] = {};
  std::size_t closed[PairCount] = {};
  bool anyCloser = false;
  for (std::size_t i = 0; i < PairCount; ++i) {
    closed[i] = CountOf(link, Pairs[i].Close);
    if (closed[i] == 0) continue;
    anyCloser = true;
    if (Pairs[i].Open != Pairs[i].Close) opened[i] = CountOf(link, Pairs[i].Open);
  }

  std::string_view kept = link;
  DropFinalPunctuation(kept);
  while (anyCloser) {
    std::size_t i = 0;
    while (i < PairCount && !kept.ends_with(Pairs[i].Close)) ++i;
    if (i == PairCount) break;
    // A quote is matched by an odd count before it; a bracket by as many openers as closers.
    const bool matched =
        Pairs[i].Open == Pairs[i].Close ? closed[i] % 2 == 0 : opened[i] >= closed[i];
    if (matched) break;
    --closed[i];
    kept.remove_suffix(Pairs[i].Close.size());
    DropFinalPunctuation(kept);
  }
  if (kept.size() < link.size()) link.erase(kept.size());
}

// Where the domain of `link` starts (by its first character), or -1 when the address is
// refused; 0 for "tel:" addresses, which have none.
int DomainStart(std::string_view link) {
  switch (link[0]) {
    case 'h':
      if (link == "http://" || link == "https://") return -1;
      return link[4] == 's' ? 8 : 7;
    case 'f':
      return link == "ftp://" ? -1 : 6;
    case 'm': {
      const std::size_t at = link.find('@');
      if (at == std::string_view::npos || at == 7) return -1;
      return static_cast<int>(at) + 1;
    }
    case 't':
      // Nothing after the scheme would make a link without text.
      return link == "tel" || link == "tel:" ? -1 : 0;
    default:
      return 4;
  }
}

}  // namespace

AutoLinkParser::AutoLinkParser(const AutoLinkOptions* options) {
  if (options == nullptr) Helpers::ThrowHelper::ArgumentNullException("options");
  options_ = *options;
  OpeningCharacters = {U'h', U'f', U'm', U't', U'w'};
  const std::string_view previous = options_.ValidPreviousCharacters;
  for (std::size_t i = 0; i < previous.size();) {
    const Helpers::Utf8Char decoded = CharHelper::DecodeUtf8(previous, i);
    if (decoded.CodePoint < 128) {
      validPreviousAscii_[decoded.CodePoint] = true;
    } else {
      validPreviousOther_.push_back(decoded.CodePoint);
    }
    i += static_cast<std::size_t>(std::max(decoded.Length, 1));
  }
  // Inside a word the letters open nothing: the literal scan need not stop at them.
  for (char32_t c = 0; c < 128; ++c) {
    if (!CharHelper::IsWhitespace(c) && !validPreviousAscii_[c]) RefusedAfter.set(c);
  }
  // Only "ht", "ft", "ma", "te" and "ww" begin a known scheme (see `Match`).
  RefusedBefore.set();
  for (const char c : {'t', 'a', 'e', 'w'}) RefusedBefore.reset(static_cast<unsigned char>(c));
}

std::bitset<128> AutoLinkParser::RefusedBeforeOpening(char32_t opening) const {
  char second;
  switch (opening) {
    case 'h':
    case 'f':
      second = 't';
      break;
    case 'm':
      second = 'a';
      break;
    case 'w':
      second = 'w';
      break;
    case 't':
      second = 'e';
      break;
    default:
      return RefusedBefore;
  }
  return EveryCharacterBut(second);
}

bool AutoLinkParser::IsValidPreviousCharacter(char32_t c) const noexcept {
  if (c < 128) return validPreviousAscii_[c];
  return std::find(validPreviousOther_.begin(), validPreviousOther_.end(), c) !=
         validPreviousOther_.end();
}

bool AutoLinkParser::Match(Parsers::InlineProcessor& processor, StringSlice& slice) {
  // The leaf's own text: a quote's marker before it (">www.x.example") is not.
  const std::string_view before = processor.TextBefore(slice);
  const Helpers::Utf8Char previous = CharHelper::DecodeUtf8Before(before, before.size());
  if (previous.Length > 0 && !CharHelper::IsWhitespace(previous.CodePoint) &&
      !IsValidPreviousCharacter(previous.CodePoint)) {
    return false;
  }

  const std::string_view rest = slice.AsSpan();
  if (rest.size() < 4) return false;
  bool knownScheme = false;
  switch (rest[0]) {
    case 'h':
      knownScheme = rest.starts_with("https://") || rest.starts_with("http://");
      break;
    case 'f':
      knownScheme = rest.starts_with("ftp://");
      break;
    case 'm':
      knownScheme = rest.starts_with("mailto:");
      break;
    case 'w':
      knownScheme = rest.starts_with("www.");
      break;
    default:
      knownScheme = rest.starts_with("tel:");
      break;
  }
  return knownScheme && MatchCore(processor, slice);
}

bool AutoLinkParser::MatchCore(Parsers::InlineProcessor& processor, StringSlice& slice) {
  const int start = slice.Start;
  const char first = slice.CurrentChar();

  PendingEmphasis pending;
  if (!IsAutoLinkValidInCurrentContext(processor, slice, pending)) return false;

  std::string& link = Parsers::Inlines::GetLeafState<AutoLinkLeafState>(processor, *this).Link;
  link.clear();
  bool hasPointyBrackets = false;
  if (!Helpers::LinkHelper::TryParseUrl(slice, link, hasPointyBrackets, /*isAutolink=*/true)) {
    return false;
  }
  // A closing emphasis run right after the address still closes its emphasis.
  if (pending.any()) {
    while (!link.empty() && pending.test(static_cast<unsigned char>(link.back()))) {
      link.pop_back();
    }
    if (EndsBeforeClosingRun(slice, start + static_cast<int>(link.size()), pending) &&
        !link.empty() && Helpers::LinkHelper::IsAutolinkTrailingPunctuation(link.back())) {
      link.pop_back();
    }
  }
  DropProseEnd(link);
  if (link.empty()) return false;
  const int domainStart = DomainStart(link);
  if (domainStart < 0) return false;
  if (first != 't' &&
      !Helpers::LinkHelper::IsValidDomain(link, domainStart, options_.AllowDomainWithoutPeriod)) {
    return false;
  }

  const int length = static_cast<int>(link.size());
  slice.Start = start + length;
  auto* autoLink = processor.New<Syntax::Inlines::LinkInline>();
  Parsers::Inlines::SetSourceSpan(processor, *autoLink, start, start + length - 1);
  autoLink->Span.End = autoLink->Span.Start + length - 1;
  // An address written out in full is viewed in the leaf's text, which the link's own text
  // child views too; only one made from "www." needs a copy.
  const std::string_view written =
      slice.Text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
  if (first == 'w') {
    link.insert(0, options_.UseHttpsForWWWLinks ? "https://" : "http://");
    autoLink->Url = processor.Document()->CopyString(link);
  } else {
    autoLink->Url = written == link ? written : processor.Document()->CopyString(link);
  }
  autoLink->IsAutoLink = true;
  autoLink->UrlSpan = autoLink->Span;
  autoLink->MarkClosed();

  const int skip = first == 'm' ? 7 : first == 't' ? 4 : 0;
  auto* text = processor.New<Syntax::Inlines::LiteralInline>(
      StringSlice(slice.Text, start + skip, start + length - 1));
  text->Span = autoLink->Span;
  text->SetLine(autoLink->Line());
  text->SetColumn(autoLink->Column());
  text->MarkClosed();
  autoLink->AppendChild(text);

  processor.Emit(autoLink);
  if (options_.OpenInNewWindow) {
    Renderers::Html::HtmlAttributesExtensions::GetAttributes(*autoLink, *processor.Document())
        .AddPropertyIfNotExist("target", std::optional<std::string_view>("_blank"));
  }
  return true;
}

bool AutoLinkParser::IsAutoLinkValidInCurrentContext(Parsers::InlineProcessor& processor,
                                                     const StringSlice& slice,
                                                     PendingEmphasis& pending) {
  const Inline* current = processor.Inline();
  if (current == nullptr) return true;
  auto& state = Parsers::Inlines::GetLeafState<AutoLinkLeafState>(processor, *this);
  if (MayFollowAnchor(state, processor.TextBefore(slice)) && IsInsideAnchor(state, current)) {
    return false;
  }
  const AutoLinkLeafState::Chain chain = ChainAbove(state, current);
  pending |= chain.Pending;
  // The core's openers are no nodes of the tree: its link parser tells whether one is open.
  return chain.LinkCount <= 0 && !Parsers::Inlines::LinkInlineParser::HasActiveOpener(processor);
}

}  // namespace Zarodor::Extensions::AutoLinks
