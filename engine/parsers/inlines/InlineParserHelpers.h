#pragma once

// Small pieces shared by the core inline parsers: giving a node its source position, the
// per-leaf scratch state a parser keeps between matches, and a forward search remembered across
// them.

#include <any>
#include <string_view>

#include "engine/parsers/InlineParser.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/MarkdownObject.h"

namespace Zarodor::Parsers::Inlines {

/// Gives `node` the span from the source position of the joined-text offset `start` to that of
/// `end`, with the line and column of `start`.
inline void SetSourceSpan(InlineProcessor& processor, Syntax::MarkdownObject& node, int start,
                          int end) {
  int line = 0;
  int column = 0;
  node.Span.Start = processor.GetSourcePosition(start, line, column);
  node.SetLine(line);
  node.SetColumn(column);
  // A node of one character (a line break, a lone delimiter) ends where it starts.
  node.Span.End = end == start ? node.Span.Start : processor.GetSourcePosition(end);
}

/// The scratch state `parser` keeps for the leaf being processed. `TState` has a
/// `ResetForLeaf()` that brings it back to its initial state.
///
/// Parsers are shared by every parse of a pipeline, so the state cannot live in the parser. One
/// object per document and parser is made in the document's arena (found again through the
/// document's data, keyed by the parser) and reused for every leaf, so a leaf costs no
/// allocation; the processor's slot for the parser, cleared when a leaf begins, tells when to
/// reset it, and the processor remembers the object for the rest of the document.
template <class TState>
TState& GetLeafState(InlineProcessor& processor, const InlineParser& parser) {
  const auto index = static_cast<std::size_t>(parser.Index);
  if (index >= processor.parserStates_.size()) processor.parserStates_.resize(index + 1);
  std::any& slot = processor.parserStates_[index];
  // An empty slot (the first ask in a leaf) skips the cast, whose miss compares type names.
  if (slot.has_value()) {
    if (TState** current = std::any_cast<TState*>(&slot)) return **current;
  }
  const Syntax::DataKey type = Syntax::TypeKey<TState>();
  auto* state = static_cast<TState*>(processor.CachedLeafState(index, &parser, type));
  if (state == nullptr) {
    Syntax::MarkdownDocument& document = *processor.Document();
    state = document.GetData<TState>(&parser);
    if (state == nullptr) {
      state = document.New<TState>();
      document.SetData(&parser, state);
    }
    processor.CacheLeafState(index, &parser, type, state);
  }
  state->ResetForLeaf();
  if (!slot.has_value()) processor.usedParserStates_.push_back(index);
  slot = state;
  return *state;
}

/// The scratch state `GetLeafState` gave `parser` in the leaf being processed, or null when it
/// was not asked for one in this leaf (or `ForgetLeafState` came after).
template <class TState>
TState* FindLeafState(InlineProcessor& processor, const InlineParser& parser) noexcept {
  const auto index = static_cast<std::size_t>(parser.Index);
  if (index >= processor.parserStates_.size()) return nullptr;
  const std::any& slot = processor.parserStates_[index];
  // As in `GetLeafState`: an empty slot skips the cast, whose miss compares type names.
  if (!slot.has_value()) return nullptr;
  TState* const* current = std::any_cast<TState*>(&slot);
  return current != nullptr ? *current : nullptr;
}

/// Ends the leaf's use of `parser`'s scratch state: `FindLeafState` gives null again, and the
/// next `GetLeafState` in the leaf resets the state first.
inline void ForgetLeafState(InlineProcessor& processor, const InlineParser& parser) noexcept {
  const auto index = static_cast<std::size_t>(parser.Index);
  if (index < processor.parserStates_.size()) processor.parserStates_[index].reset();
}

/// A forward search in a leaf's text whose answer is remembered across the matches of the leaf,
/// which come with increasing positions: a remembered answer is reused while it lies at or
/// after the position asked, so a stretch that keeps failing a parser (an unterminated comment,
/// title or destination) is scanned once instead of once per match that reaches it. `TScan` is
/// called as `scan(text, from, end)` and returns the index of the first hit in text[from..end]
/// (`end` inclusive), or -1; it keeps a state only in a leaf's scratch state, reset with
/// `Reset` when a leaf begins.
template <class TScan>
class RememberedSearch {
 public:
  explicit RememberedSearch(TScan scan) noexcept : scan_(scan) {}

  void Reset() noexcept { from_ = -1; }

  int Find(std::string_view text, int from, int end) {
    if (from_ < 0 || from < from_ || (found_ >= 0 && found_ < from)) {
      from_ = from;
      found_ = scan_(text, from, end);
    }
    return found_;
  }

 private:
  TScan scan_;
  int from_ = -1;
  int found_ = -1;
};

}  // namespace Zarodor::Parsers::Inlines
