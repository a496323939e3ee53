#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/helpers/StringSlice.h"
#include "engine/helpers/TransformedStringCache.h"
#include "engine/parsers/BlockParser.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/IAttributesParseable.h"
#include "engine/syntax/Block.h"
#include "engine/syntax/IFencedBlock.h"

namespace Zarodor::Parsers {

/// Parses the text after an opening fence into the block: (processor, the rest of the fence
/// line, which it may shorten, the block, the fence character). False rejects the fence.
using InfoParserDelegate =
    std::function<bool(BlockProcessor&, Helpers::StringSlice&, Syntax::IFencedBlock&, char)>;

template <class TFencedBlock = void>
class FencedBlockParserBase;

/// The machinery shared by every fenced block: a run of at least `MinimumMatchCount` identical
/// fence characters opens the block, the info parser reads what follows, and a later run of the
/// same character, at least as long and followed only by white space, closes it.
///
/// `FencedBlockParserBase<>` is the common base of all fenced parsers; a parser derives from
/// `FencedBlockParserBase<TBlock>` for its own block type, which creates the blocks.
template <>
class FencedBlockParserBase<void> : public BlockParser, public IAttributesParseable {
 public:
  /// Reads the info text after the opening fence; the block type's default info parser unless
  /// a parser sets another (or none, which accepts every fence and reads nothing).
  InfoParserDelegate InfoParser;

  /// The shortest opening fence.
  int MinimumMatchCount = 3;
  /// The longest opening fence.
  int MaximumMatchCount = 2147483647;

  /// The class prefix put before the info word ("language-" for code), or absent.
  const std::optional<std::string>& InfoPrefix() const noexcept { return infoPrefix_; }
  /// Setting another value makes a new `InfoPrefixCache`; the same value changes nothing.
  void SetInfoPrefix(std::optional<std::string> value);
  /// Maps an info word to prefix + word; absent without a prefix.
  const Helpers::TransformedStringCache* InfoPrefixCache() const noexcept {
    return infoPrefixCache_.get();
  }

  BlockState TryOpen(BlockProcessor& processor) override;
  BlockState TryContinue(BlockProcessor& processor, Syntax::Block& block) override;

  /// The length of the run of `fenceChar` at the cursor when the line is a closing fence of that
  /// character (indented less than four columns, only spaces and tabs after the run); else 0.
  static int ClosingFenceLength(const BlockProcessor& processor, char fenceChar) noexcept;

  /// The info word and the arguments of a fence line: the text up to the first space or tab is
  /// the info, the rest (trimmed) the arguments, both with escapes and references resolved. A
  /// backtick fence whose info text holds a backtick is refused.
  static bool DefaultInfoParser(BlockProcessor& processor, Helpers::StringSlice& line,
                                Syntax::IFencedBlock& fenced, char openingCharacter);

  /// `text` with escapes and references resolved, as a view that lives as long as the document
  /// (the text itself when there is nothing to resolve): what an info parser keeps of its line.
  static std::string_view UnescapeInDocument(BlockProcessor& processor, std::string_view text);

 protected:
  FencedBlockParserBase() = default;

  /// A new block of the parser's type, with this parser, and its fence record.
  virtual std::pair<Syntax::Block*, Syntax::IFencedBlock*> CreateBlock(
      BlockProcessor& processor) = 0;

  /// The fence record of one of this parser's blocks.
  virtual Syntax::IFencedBlock& GetFencedBlock(Syntax::Block& block) = 0;

  /// The continue step of `block`, whose fence record is `fenced`: a closing fence ends it,
  /// any other line is content with the cursor back where its indent began.
  static BlockState ContinueFenced(BlockProcessor& processor, Syntax::Block& block,
                                   Syntax::IFencedBlock& fenced) {
    // Most lines inside a fence do not even start with the fence character.
    if (processor.CurrentChar() == fenced.FencedChar && TryCloseFence(processor, block, fenced)) {
      return BlockState::BreakDiscard;
    }
    // Content keeps its indentation; the block type decides how much of it to remove.
    processor.GoToIndentStart();
    return BlockState::Continue;
  }

 private:
  /// A run of the fence character at the cursor that closes `block`: records it and says so.
  static bool TryCloseFence(BlockProcessor& processor, Syntax::Block& block,
                            Syntax::IFencedBlock& fenced);

  std::optional<std::string> infoPrefix_;
  std::unique_ptr<Helpers::TransformedStringCache> infoPrefixCache_;
};

/// The fenced-block parser of one block type, which must derive from `Syntax::Block` and
/// `Syntax::IFencedBlock`.
template <class TFencedBlock>
class FencedBlockParserBase : public FencedBlockParserBase<void> {
  static_assert(std::derived_from<TFencedBlock, Syntax::Block> &&
                std::derived_from<TFencedBlock, Syntax::IFencedBlock>);

 public:
  /// Creates the block for an opening fence: a `TFencedBlock` with this parser.
  virtual TFencedBlock* CreateFencedBlock(BlockProcessor& processor) = 0;

 protected:
  FencedBlockParserBase() { InfoParser = &FencedBlockParserBase<void>::DefaultInfoParser; }

 private:
  std::pair<Syntax::Block*, Syntax::IFencedBlock*> CreateBlock(BlockProcessor& processor) final {
    TFencedBlock* block = CreateFencedBlock(processor);
    return {block, block};
  }

  Syntax::IFencedBlock& GetFencedBlock(Syntax::Block& block) final {
    return static_cast<TFencedBlock&>(block);
  }
};

}  // namespace Zarodor::Parsers
