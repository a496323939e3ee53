#pragma once

#include <functional>
#include <typeinfo>

#include "engine/parsers/BlockState.h"
#include "engine/parsers/ParserBase.h"
#include "engine/syntax/Event.h"

namespace Zarodor::Syntax {
class Block;
class LeafBlock;
}  // namespace Zarodor::Syntax

namespace Zarodor::Parsers {

class BlockProcessor;
class InlineProcessor;

/// Handler of a block parser's `Closed` event: (processor, block).
using ProcessBlockDelegate = std::function<void(BlockProcessor&, Syntax::Block&)>;

/// Handler of a block parser's `InlinesProcessed` event: (processor, leaf).
using ProcessLeafDelegate = std::function<void(InlineProcessor&, Syntax::LeafBlock&)>;

/// A block parser of a pipeline.
///
/// Parsers are shared by every parse of their pipeline, possibly on several threads at once, so
/// they keep no per-parse state in their fields: all state lives in the processor and the tree.
/// A parser recognises a block at the processor's cursor, creates it through the processor
/// (`processor.New<T>(this)`) with itself as `Parser`, sets its column and span, and hands it
/// over with `processor.PushNewBlock(block)`; once the parser has answered, the processor
/// attaches it to the tree and the open-block stack.
class BlockParser : public ParserBase<BlockProcessor> {
 public:
  ~BlockParser() override;

  /// Raised after a block of this parser has been closed and kept. Subscribing and
  /// unsubscribing are lock-free and may happen while other threads parse.
  Syntax::Event<BlockProcessor&, Syntax::Block&> Closed;

  /// Raised for every leaf of this parser once its inlines are done (post-processing included),
  /// just before the leaf's own `ProcessInlinesEnd`, whose handlers therefore come after these.
  /// One subscription here serves every leaf, where one on each leaf's event costs memory per
  /// leaf. Lock-free, as `Closed`.
  Syntax::Event<InlineProcessor&, Syntax::LeafBlock&> InlinesProcessed;

  /// Asked before `TryOpen` with the processor's `CurrentBlock` (the topmost open block); false
  /// skips this parser for this attempt. Default true.
  virtual bool CanInterrupt(BlockProcessor& processor, Syntax::Block& block);

  /// Recognises the start of a block at the cursor, creates it and hands it over with
  /// `PushNewBlock`. An answer other than `None` must move the cursor or hand a block over:
  /// otherwise the open step raises InvalidOperationException (an invalid infinite loop).
  virtual BlockState TryOpen(BlockProcessor& processor) = 0;

  /// Asked on every later line while the block is open. Default `None`.
  virtual BlockState TryContinue(BlockProcessor& processor, Syntax::Block& block);

  /// Called when the block is closed; false drops the block from the tree. Default true.
  virtual bool Close(BlockProcessor& processor, Syntax::Block& block);

  /// Whether a paragraph inside a block of this parser may take, lazily, a line that the block
  /// itself declined (`TryContinue` answered `None`), as a paragraph in a block quote or a list
  /// item does: true by default. A container whose content must be indented to belong to it (a
  /// footnote) sets it false in its constructor: a line it declines then closes it at once,
  /// with every block inside it, and is read as if the container had never been there.
  bool AllowsLazyLines = true;

  /// Whether `c` is one of the opening characters (false when there are none).
  bool HasOpeningCharacter(char32_t c) const noexcept;

  /// Whether this parser is exactly the paragraph parser (not a subclass of it): the open step
  /// continues an open paragraph through this parser's `TryContinue` (lazy continuation).
  bool IsParagraphParser() const noexcept {
    return paragraphParserType_ != nullptr && typeid(*this) == *paragraphParserType_;
  }

 protected:
  BlockParser() = default;

  /// For the paragraph parser's constructor, which passes its own type: instances of exactly
  /// that type then answer `IsParagraphParser` (a subclass does not).
  void SetParagraphParserType(const std::type_info& type) noexcept { paragraphParserType_ = &type; }

 private:
  const std::type_info* paragraphParserType_ = nullptr;
};

}  // namespace Zarodor::Parsers
