#pragma once

// Small pieces shared by the core inline parsers: giving a node its source position, and the
// per-leaf scratch state a parser keeps between matches.

#include <any>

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
  node.Span.End = processor.GetSourcePosition(end);
}

/// The scratch state `parser` keeps for the leaf being processed. `TState` has a
/// `ResetForLeaf()` that brings it back to its initial state.
///
/// Parsers are shared by every parse of a pipeline, so the state cannot live in the parser. One
/// object per document and parser is made in the document's arena (found again through the
/// document's data, keyed by the parser) and reused for every leaf, so a leaf costs no
/// allocation; the processor's `ParserStates` slot, cleared when a leaf begins, tells when to
/// reset it, and the processor remembers the object for the rest of the document.
template <class TState>
TState& GetLeafState(InlineProcessor& processor, const InlineParser& parser) {
  const auto index = static_cast<std::size_t>(parser.Index);
  if (index >= processor.ParserStates.size()) processor.ParserStates.resize(index + 1);
  std::any& slot = processor.ParserStates[index];
  // An empty slot (the first ask in a leaf) skips the cast, whose miss compares type names.
  if (slot.has_value()) {
    if (TState** current = std::any_cast<TState*>(&slot)) return **current;
  }
  const Syntax::DataKey type = Syntax::TypeKey<TState>();
  auto* state = static_cast<TState*>(processor.CachedLeafState(index, &parser, type));
  if (state == nullptr) {
    Syntax::MarkdownDocument& document = *processor.Document;
    state = document.GetData<TState>(&parser);
    if (state == nullptr) {
      state = document.New<TState>();
      document.SetData(&parser, state);
    }
    processor.CacheLeafState(index, &parser, type, state);
  }
  state->ResetForLeaf();
  slot = state;
  return *state;
}

}  // namespace Zarodor::Parsers::Inlines
