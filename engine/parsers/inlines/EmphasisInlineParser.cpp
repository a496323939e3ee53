#include "engine/parsers/inlines/EmphasisInlineParser.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/parsers/inlines/UnresolvedDelimiters.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/EmphasisDelimiterInline.h"
#include "engine/syntax/inlines/EmphasisInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Parsers::Inlines {

using Helpers::CharHelper;
using Helpers::StringSlice;
using Syntax::Inlines::ContainerInline;
using Syntax::Inlines::DelimiterType;
using Syntax::Inlines::EmphasisDelimiterInline;
using Syntax::Inlines::EmphasisInline;
using Syntax::Inlines::Inline;
using Syntax::Inlines::LiteralInline;

namespace {

// The pairing the rule of three forbids: one of the two runs can both open and close, and
// their lengths as written (not what is left of them) add up to a multiple of three without
// both being one.
bool IsOddMatch(const EmphasisDelimiterInline& closer, const EmphasisDelimiterInline& opener) {
  if (!HasFlag(closer.Type, DelimiterType::Open) && !HasFlag(opener.Type, DelimiterType::Close)) {
    return false;
  }
  // Lengths whose sum is a multiple of three without both being one are 1 and 2 modulo 3 (so
  // they also differ).
  return closer.RunLengthModulo3 + opener.RunLengthModulo3 == 3;
}

// Whether `delimiter`'s text continues the plain literal `before`.
bool ContinuesLiteral(const Inline* before, const EmphasisDelimiterInline& delimiter) {
  if (before == nullptr || !Syntax::IsExactly<LiteralInline>(*before)) return false;
  const StringSlice& text = static_cast<const LiteralInline*>(before)->Content;
  return text.Text.data() == delimiter.Content.Text.data() &&
         text.Text.size() == delimiter.Content.Text.size() &&
         text.End + 1 == delimiter.Content.Start;
}

// Whether the plain literal `after` starts right where `delimiter`'s text ends.
bool LiteralContinues(const Inline* after, const EmphasisDelimiterInline& delimiter) {
  if (after == nullptr || !Syntax::IsExactly<LiteralInline>(*after)) return false;
  const StringSlice& text = static_cast<const LiteralInline*>(after)->Content;
  return text.Text.data() == delimiter.Content.Text.data() &&
         text.Text.size() == delimiter.Content.Text.size() &&
         delimiter.Content.End + 1 == text.Start;
}

// Replaces a delimiter by its text, what it holds following the text. Text that continues the
// literal before it grows that literal instead of making one more: unresolved runs nest, so
// each one's text follows the previous one's, and a row of them ends as one literal. The runs
// between a pair are given back from the closer's side, so there the literal the delimiter
// holds first grows back over its text instead.
void ReplaceByLiteral(InlineProcessor& processor, EmphasisDelimiterInline& delimiter) {
  Inline* before = delimiter.PreviousSibling();
  if (ContinuesLiteral(before, delimiter)) {
    auto* literal = static_cast<LiteralInline*>(before);
    literal->Content.End = delimiter.Content.End;
    literal->Span.End = delimiter.Span.End;
    delimiter.MoveChildrenAfter(&delimiter);
    delimiter.Remove();
    return;
  }
  if (Inline* first = delimiter.FirstChild(); LiteralContinues(first, delimiter)) {
    auto* literal = static_cast<LiteralInline*>(first);
    literal->Content.Start = delimiter.Content.Start;
    literal->Span.Start = delimiter.Span.Start;
    literal->SetLine(delimiter.Line());
    literal->SetColumn(delimiter.Column());
    delimiter.MoveChildrenAfter(&delimiter);
    delimiter.Remove();
    return;
  }
  delimiter.ReplaceBy(delimiter.AsLiteralInline(processor), true);
}

// Lower bounds of the opener search, one per kind of closer.
//
// Whether a delimiter can serve as the opener of a closer depends on the closer only through
// its character, whether it can also open, its run's length modulo 3 (the rule of three needs no
// more: equal counts with a sum divisible by three are both multiples of three) and, for kinds
// whose one-character pairings hold no white space, whether its current count is 1 (white space
// before a closer is also before every later one). So
// when the search for a closer of one kind fails, every delimiter before that closer is useless
// to later closers of the same kind, and their searches can stop there. That stays true while
// those delimiters do not change; the only change a delimiter below a bound undergoes is losing
// characters as the opener of a pairing, and then the bounds of its character are lowered to it
// (everything between it and its closer has left the list). Bounds are positions in the
// original list, which removals do not shift.
class OpenerBounds {
 public:
  explicit OpenerBounds(std::size_t descriptorCount) {
    const std::size_t count = descriptorCount * KindsPerDescriptor;
    if (count <= local_.size()) {
      bounds_ = local_.data();
      local_.fill(0);
    } else {
      heap_.assign(count, 0);
      bounds_ = heap_.data();
    }
  }

  static std::size_t Kind(std::size_t descriptor, const EmphasisDelimiterInline& closer) {
    const std::size_t canOpen = HasFlag(closer.Type, DelimiterType::Open) ? 6 : 0;
    const int count = closer.DelimiterCount;
    return descriptor * KindsPerDescriptor + canOpen + (count == 1 ? 3 : 0) +
           closer.RunLengthModulo3;
  }

  int Get(std::size_t kind) const noexcept { return bounds_[kind]; }
  void Set(std::size_t kind, int position) noexcept { bounds_[kind] = position; }

  // The delimiter at `position`, of the given descriptor, changed its count.
  void Reopen(std::size_t descriptor, int position) noexcept {
    int* bounds = bounds_ + descriptor * KindsPerDescriptor;
    for (std::size_t k = 0; k < KindsPerDescriptor; ++k) {
      bounds[k] = std::min(bounds[k], position);
    }
  }

 private:
  static constexpr std::size_t KindsPerDescriptor = 12;
  std::array<int, 8 * KindsPerDescriptor> local_;
  std::vector<int> heap_;
  int* bounds_ = nullptr;
};

// The delimiters of one ProcessEmphasis call as a doubly linked list over their positions, so
// that taking one out costs nothing however long the list is.
class DelimiterLinks {
 public:
  explicit DelimiterLinks(int count) : count_(count) {
    // Short lists (the usual case) need no allocation.
    const auto size = static_cast<std::size_t>(count);
    if (size <= LocalSize) {
      previous_ = localPrevious_.data();
      next_ = localNext_.data();
    } else {
      heapPrevious_.resize(size);
      heapNext_.resize(size);
      previous_ = heapPrevious_.data();
      next_ = heapNext_.data();
    }
    for (int k = 0; k < count; ++k) {
      previous_[k] = k - 1;
      next_[k] = k + 1;
    }
  }

  int First() const noexcept { return first_; }
  // The entries around a live one; -1 before the first, the count after the last. A removed
  // entry keeps its own links, so a walk may step on from it.
  int Previous(int k) const noexcept { return previous_[k]; }
  int Next(int k) const noexcept { return next_[k]; }
  bool IsEnd(int k) const noexcept { return k >= count_; }

  void Remove(int k) noexcept {
    const int before = previous_[k];
    const int after = next_[k];
    if (before >= 0) {
      next_[before] = after;
    } else {
      first_ = after;
    }
    if (after < count_) previous_[after] = before;
  }

 private:
  static constexpr std::size_t LocalSize = 64;
  int count_;
  int first_ = 0;
  int* previous_ = nullptr;
  int* next_ = nullptr;
  std::array<int, LocalSize> localPrevious_;
  std::array<int, LocalSize> localNext_;
  std::vector<int> heapPrevious_;
  std::vector<int> heapNext_;
};

// The delimiter list of the post-processing calls, kept by the processor (parsers are shared
// across threads) so that its buffer serves every call of the document.
struct EmphasisLeafState {
  EmphasisInlineParser::DelimiterList Delimiters;

  void ResetForLeaf() noexcept {}
};

// The first emphasis delimiter from `child` on in text order (following the siblings, and the
// first children of other open delimiters), before `lastChild`; null when there is none.
inline Inline* NextEmphasisDelimiter(Inline* child, const Inline* lastChild) {
  while (child != nullptr && child != lastChild) {
    if (child->IsContainerInline() && UnresolvedDelimiters::IsDelimiter(*child)) {
      if (Syntax::IsExactly<EmphasisDelimiterInline>(*child)) return child;
      child = static_cast<ContainerInline*>(child)->FirstChild();
    } else {
      child = child->NextSibling();
    }
  }
  return nullptr;
}

}  // namespace

EmphasisInlineParser::EmphasisInlineParser() {
  EmphasisDescriptors.emplace_back('*', 1, 2, true);
  EmphasisDescriptors.emplace_back('_', 1, 2, false);
}

void EmphasisInlineParser::Initialize() {
  OpeningCharacters.clear();
  std::vector<std::pair<char32_t, EmphasisDescriptor*>> pairs;
  for (EmphasisDescriptor& descriptor : EmphasisDescriptors) {
    const char32_t c = static_cast<unsigned char>(descriptor.Character);
    if (std::find(OpeningCharacters.begin(), OpeningCharacters.end(), c) !=
        OpeningCharacters.end()) {
      std::string message = "The character `";
      message += descriptor.Character;
      message += "` is already used by another emphasis descriptor";
      Helpers::ThrowHelper::InvalidOperationException(message);
    }
    OpeningCharacters.push_back(c);
    pairs.emplace_back(c, &descriptor);
  }
  descriptorsByChar_.emplace(pairs);
}

std::bitset<128> EmphasisInlineParser::RefusedBeforeOpening(char32_t opening) const {
  for (const EmphasisDescriptor& descriptor : EmphasisDescriptors) {
    if (static_cast<unsigned char>(descriptor.Character) != opening) continue;
    if (descriptor.MinimumCount < 2 || opening >= 0x80) break;
    return EveryCharacterBut(descriptor.Character);
  }
  return RefusedBefore;
}

bool EmphasisInlineParser::HasEmphasisChar(char c) const noexcept {
  return std::any_of(
      EmphasisDescriptors.begin(), EmphasisDescriptors.end(),
      [c](const EmphasisDescriptor& descriptor) { return descriptor.Character == c; });
}

EmphasisDescriptor* EmphasisInlineParser::FindDescriptor(char c) const noexcept {
  if (!descriptorsByChar_) return nullptr;
  return (*descriptorsByChar_)[static_cast<unsigned char>(c)];
}

bool EmphasisInlineParser::Match(InlineProcessor& processor, StringSlice& slice) {
  const char c = slice.CurrentChar();
  EmphasisDescriptor* descriptor = FindDescriptor(c);
  if (descriptor == nullptr) return false;

  const std::string_view text = slice.Text;
  const int start = slice.Start;

  // The characters around the run are the leaf's text as written: a character reference next
  // to it counts as its '&' or ';', not as what it stands for.
  const std::string_view before = processor.TextBefore(slice);
  const char32_t previous = CharHelper::DecodeUtf8Before(before, before.size()).CodePoint;
  // A run never begins inside a run, except right after an escaped delimiter.
  if (previous == static_cast<unsigned char>(c) &&
      (before.size() < 2 || before[before.size() - 2] != '\\')) {
    return false;
  }

  const int count = slice.CountAndSkipChar(c);
  if (count < descriptor->MinimumCount) return false;
  // A kind of exactly n characters (n > 1) reads a longer run as text: `'==='` is no mark.
  if (descriptor->MinimumCount > 1 && descriptor->MaximumCount == descriptor->MinimumCount &&
      count > descriptor->MaximumCount) {
    return false;
  }

  char32_t next = 0;
  if (!slice.IsEmpty()) {
    next = CharHelper::DecodeUtf8(text.substr(0, static_cast<std::size_t>(slice.End) + 1),
                                  static_cast<std::size_t>(slice.Start))
               .CodePoint;
  }

  bool canOpen = false;
  bool canClose = false;
  CharHelper::CheckOpenCloseDelimiter(previous, next, descriptor->EnableWithinWord, canOpen,
                                      canClose);
  if (!canOpen && !canClose) return false;

  auto* delimiter = processor.NewDelimiter<EmphasisDelimiterInline>(this);
  delimiter->DelimiterChar = c;
  delimiter->DelimiterCount = count;
  delimiter->RunLengthModulo3 = static_cast<std::uint8_t>(count % 3);
  delimiter->Type = (canOpen ? DelimiterType::Open : DelimiterType::None) |
                    (canClose ? DelimiterType::Close : DelimiterType::None);
  delimiter->Content = StringSlice(text, start, start + count - 1);
  SetSourceSpan(processor, *delimiter, start, start + count - 1);
  processor.Emit(delimiter);
  return true;
}

bool EmphasisInlineParser::PostProcess(InlineProcessor& processor, Inline* root, Inline* lastChild,
                                       int /*index*/, bool /*isFinalProcessing*/) {
  if (root == nullptr || !root->IsContainerInline()) return true;
  if (root == processor.Root() && !processor.MayHoldDelimiters()) return true;

  // Every open delimiter holds what follows it, so following the delimiters' first children
  // visits all the delimiters in text order. Most leaves hold none: they are passed over
  // without the leaf's state.
  Inline* child = root;
  if (!Syntax::IsExactly<EmphasisDelimiterInline>(*root)) {
    child = NextEmphasisDelimiter(static_cast<ContainerInline*>(root)->FirstChild(), lastChild);
    if (child == nullptr) return true;
  }

  // Taken out of the state while in use, so that a nested call (from a node factory, say) gets
  // a list of its own.
  EmphasisLeafState& state = GetLeafState<EmphasisLeafState>(processor, *this);
  DelimiterList delimiters = std::move(state.Delimiters);
  delimiters.clear();
  while (child != nullptr) {
    delimiters.push_back(static_cast<EmphasisDelimiterInline*>(child));
    child = NextEmphasisDelimiter(static_cast<ContainerInline*>(child)->FirstChild(), lastChild);
  }

  if (!delimiters.empty()) ProcessEmphasis(processor, delimiters);
  state.Delimiters = std::move(delimiters);
  return true;
}

EmphasisInline* EmphasisInlineParser::CreateEmphasisInline(InlineProcessor& processor,
                                                           char delimiterChar, int delimiterCount) {
  for (auto hook = TryCreateEmphasisInlineList.rbegin(); hook != TryCreateEmphasisInlineList.rend();
       ++hook) {
    if (!*hook) continue;
    if (EmphasisInline* created = (*hook)(processor, delimiterChar, delimiterCount)) return created;
  }
  auto* emphasis = processor.New<EmphasisInline>();
  emphasis->DelimiterChar = delimiterChar;
  emphasis->DelimiterCount = delimiterCount;
  return emphasis;
}

// One ProcessEmphasis call: the delimiters being paired, linked so that taking one out is
// cheap, and the bounds that keep the opener searches linear.
class EmphasisInlineParser::EmphasisPass {
 public:
  EmphasisPass(EmphasisInlineParser& parser, InlineProcessor& processor, DelimiterList& delimiters)
      : parser_(parser),
        processor_(processor),
        delimiters_(delimiters),
        bounded_(parser.boundOpenerSearch_),
        list_(static_cast<int>(delimiters.size())),
        bounds_(parser.EmphasisDescriptors.size()) {}

  void Run() {
    for (int i = list_.First(); !list_.IsEnd(i); i = list_.Next(i)) {
      const EmphasisDelimiterInline& closer = *At(i);
      const EmphasisDescriptor* descriptor = parser_.FindDescriptor(closer.DelimiterChar);
      if (descriptor != nullptr && HasFlag(closer.Type, DelimiterType::Close) &&
          closer.DelimiterCount >= descriptor->MinimumCount) {
        ProcessCloser(i, *descriptor);
      }
    }
    for (int k = list_.First(); !list_.IsEnd(k); k = list_.Next(k)) {
      ReplaceByLiteral(processor_, *At(k));
    }
    delimiters_.clear();
  }

 private:
  EmphasisDelimiterInline* At(int k) const { return delimiters_[static_cast<std::size_t>(k)]; }

  std::size_t DescriptorIndex(const EmphasisDescriptor& descriptor) const {
    return static_cast<std::size_t>(&descriptor - parser_.EmphasisDescriptors.data());
  }

  // Pairs the closer at `i` with the openers before it, nearest first, until it is used up or
  // no opener is left for it.
  void ProcessCloser(int i, const EmphasisDescriptor& descriptor) {
    EmphasisDelimiterInline& closer = *At(i);
    for (;;) {
      const int openerIndex = FindOpener(i, descriptor);
      if (openerIndex < 0) {
        // A closer that can also open stays as a possible opener.
        if (!HasFlag(closer.Type, DelimiterType::Open)) {
          ReplaceByLiteral(processor_, closer);
          list_.Remove(i);
        }
        return;
      }
      if (UsesBothUp(openerIndex, i, descriptor)) {
        EmphasisInline* emphasis = BuildEmphasis(openerIndex, i, descriptor);
        if (At(openerIndex)->TryReplaceByHoldingChildrenBefore(&closer, emphasis)) {
          // What EmbraceBetween and RemoveUsedCloser leave, in one step.
          bounds_.Reopen(DescriptorIndex(descriptor), openerIndex);
          list_.Remove(i);
          list_.Remove(openerIndex);
          return;
        }
        EmbraceBetween(openerIndex, i, *emphasis, descriptor);
        RemoveUsedCloser(openerIndex, i, *emphasis);
        return;
      }
      EmphasisInline* emphasis = nullptr;
      do {
        emphasis = BuildEmphasis(openerIndex, i, descriptor);
        EmbraceBetween(openerIndex, i, *emphasis, descriptor);
      } while (CanPair(openerIndex, i, descriptor));

      if (closer.DelimiterCount < descriptor.MinimumCount) {
        RemoveUsedCloser(openerIndex, i, *emphasis);
        return;
      }
      MoveCloserAfter(openerIndex, i, *emphasis, descriptor);  // the closer looks further back
    }
  }

  // Whether the opener and the closer can make one more node: both have the kind's minimum
  // left, and a one-character pairing of a kind that forbids it encloses no white space.
  bool CanPair(int openerIndex, int closerIndex, const EmphasisDescriptor& descriptor) {
    const EmphasisDelimiterInline& opener = *At(openerIndex);
    const EmphasisDelimiterInline& closer = *At(closerIndex);
    return opener.DelimiterCount >= descriptor.MinimumCount &&
           closer.DelimiterCount >= descriptor.MinimumCount &&
           !IsRefusedSingle(openerIndex, closerIndex, descriptor);
  }

  bool IsRefusedSingle(int openerIndex, int closerIndex, const EmphasisDescriptor& descriptor) {
    if (descriptor.EnableWhitespaceInSingle) return false;
    const int d = std::min({At(openerIndex)->DelimiterCount, At(closerIndex)->DelimiterCount,
                            descriptor.MaximumCount});
    return d == 1 && HoldsWhitespace(openerIndex, closerIndex);
  }

  // Whether white space stands between the runs at `from` and `to` (from < to). The gaps
  // between neighbouring runs are classified once per pass, when first asked.
  bool HoldsWhitespace(int from, int to) {
    if (spacedGaps_.empty()) CountSpacedGaps();
    return spacedGaps_[static_cast<std::size_t>(to)] != spacedGaps_[static_cast<std::size_t>(from)];
  }

  // spacedGaps_[k]: how many of the gaps before the runs 1..k hold white space.
  void CountSpacedGaps() {
    spacedGaps_.assign(delimiters_.size(), 0);
    for (std::size_t k = 1; k < delimiters_.size(); ++k) {
      const StringSlice& before = delimiters_[k - 1]->Content;
      const StringSlice& run = delimiters_[k]->Content;
      bool spaced = before.Text.data() != run.Text.data();  // runs of other texts never touch
      for (int p = before.End + 1; !spaced && p < run.Start; ++p) {
        spaced = CharHelper::WhitespaceLengthAt(run.Text, static_cast<std::size_t>(p)) > 0;
      }
      spacedGaps_[k] = spacedGaps_[k - 1] + (spaced ? 1 : 0);
    }
  }

  // Whether the pairing of the opener and the closer uses up both in one node, with no
  // delimiter left between them: the most common pairing, whose tree step can be done at once.
  bool UsesBothUp(int openerIndex, int closerIndex, const EmphasisDescriptor& descriptor) const {
    const int count = At(closerIndex)->DelimiterCount;
    return At(openerIndex)->DelimiterCount == count && count <= descriptor.MaximumCount &&
           list_.Previous(closerIndex) == openerIndex;
  }

  // The nearest delimiter before the closer at `i` that can be its opener, or -1. A failed
  // search records how far back it looked, for the later closers of the same kind.
  int FindOpener(int i, const EmphasisDescriptor& descriptor) {
    const EmphasisDelimiterInline& closer = *At(i);
    const std::size_t kind = OpenerBounds::Kind(DescriptorIndex(descriptor), closer);
    const int lowest = bounded_ ? bounds_.Get(kind) : 0;
    for (int j = list_.Previous(i); j >= lowest; j = list_.Previous(j)) {
      const EmphasisDelimiterInline& candidate = *At(j);
      if (candidate.DelimiterChar == closer.DelimiterChar &&
          HasFlag(candidate.Type, DelimiterType::Open) &&
          candidate.DelimiterCount >= descriptor.MinimumCount && !IsOddMatch(closer, candidate) &&
          !IsRefusedSingle(j, i, descriptor)) {
        return j;
      }
    }
    bounds_.Set(kind, i);
    return -1;
  }

  // The node of one pairing: it takes the opener's last and the closer's first characters (as
  // many as both have, at most the descriptor's maximum), with their positions, and the
  // closer's attributes.
  EmphasisInline* BuildEmphasis(int openerIndex, int closerIndex,
                                const EmphasisDescriptor& descriptor) {
    EmphasisDelimiterInline& opener = *At(openerIndex);
    EmphasisDelimiterInline& closer = *At(closerIndex);
    const int openerCount = opener.DelimiterCount;
    const int closerCount = closer.DelimiterCount;
    const int d = std::min({openerCount, closerCount, descriptor.MaximumCount});

    EmphasisInline* emphasis = parser_.CreateEmphasisInline(processor_, closer.DelimiterChar, d);
    emphasis->Span.Start = opener.Span.Start + openerCount - d;
    emphasis->Span.End = closer.Span.End - closerCount + d;
    emphasis->SetLine(opener.Line());
    emphasis->SetColumn(opener.Column() + openerCount - d);

    opener.Span.End -= d;
    opener.Content.End -= d;
    opener.DelimiterCount -= d;
    closer.Content.Start += d;
    closer.Span.Start += d;
    closer.SetColumn(closer.Column() + d);
    closer.DelimiterCount -= d;
    if (auto* attributes = Renderers::Html::HtmlAttributesExtensions::TryGetAttributes(closer)) {
      emphasis->SetData(Renderers::Html::HtmlAttributesExtensions::Key(), attributes);
    }
    return emphasis;
  }

  // Puts the node under the opener, holding all the opener held, and turns the delimiters
  // between the two into text: they can no longer pair with anything outside.
  void EmbraceBetween(int openerIndex, int closerIndex, EmphasisInline& emphasis,
                      const EmphasisDescriptor& descriptor) {
    At(openerIndex)->EmbraceChildrenBy(&emphasis);
    for (int k = list_.Previous(closerIndex); k != openerIndex; k = list_.Previous(k)) {
      ReplaceByLiteral(processor_, *At(k));
      list_.Remove(k);
    }
    bounds_.Reopen(DescriptorIndex(descriptor), openerIndex);
  }

  // The closer has fewer characters left than a pairing takes: they are text after the
  // emphasis, followed by what the closer holds (or after the opener, when that is used up too
  // and goes as well).
  void RemoveUsedCloser(int openerIndex, int closerIndex, EmphasisInline& emphasis) {
    EmphasisDelimiterInline& opener = *At(openerIndex);
    EmphasisDelimiterInline& closer = *At(closerIndex);
    Inline* anchor =
        opener.DelimiterCount > 0 ? static_cast<Inline*>(&emphasis) : static_cast<Inline*>(&opener);
    if (closer.DelimiterCount > 0) {
      closer.Remove();
      anchor->InsertAfter(&closer);
      ReplaceByLiteral(processor_, closer);
    } else {
      closer.MoveChildrenAfter(anchor);
      closer.Remove();
    }
    list_.Remove(closerIndex);
    if (opener.DelimiterCount == 0) {
      opener.MoveChildrenAfter(&opener);
      opener.Remove();
      list_.Remove(openerIndex);
    }
  }

  // The opener cannot pair again with the closer, which has characters left for an opener
  // further back: the closed emphasis ends before the closer in every case. A used-up opener
  // gives its place to the emphasis and one with too few characters left becomes text; one
  // that only refused this closer (a one-character pairing across white space) stays.
  void MoveCloserAfter(int openerIndex, int closerIndex, EmphasisInline& emphasis,
                       const EmphasisDescriptor& descriptor) {
    EmphasisDelimiterInline& opener = *At(openerIndex);
    EmphasisDelimiterInline& closer = *At(closerIndex);
    if (opener.DelimiterCount == 0) {
      emphasis.Remove();
      opener.ReplaceBy(&emphasis, true);
      list_.Remove(openerIndex);
    } else if (opener.DelimiterCount < descriptor.MinimumCount) {
      ReplaceByLiteral(processor_, opener);
      list_.Remove(openerIndex);
    }
    emphasis.MarkClosed();
    closer.Remove();
    emphasis.InsertAfter(&closer);
  }

  EmphasisInlineParser& parser_;
  InlineProcessor& processor_;
  DelimiterList& delimiters_;
  const bool bounded_;
  DelimiterLinks list_;
  OpenerBounds bounds_;
  std::vector<int> spacedGaps_;  // empty until a pairing asks for white space
};

void EmphasisInlineParser::ProcessEmphasis(InlineProcessor& processor, DelimiterList& delimiters) {
  EmphasisPass(*this, processor, delimiters).Run();
}

}  // namespace Zarodor::Parsers::Inlines
