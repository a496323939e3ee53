#pragma once

#include "engine/helpers/StringLineGroup.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/Block.h"

namespace Zarodor::Syntax {

class MarkdownDocument;

namespace Inlines {
class ContainerInline;
}  // namespace Inlines

/// A block holding source lines and, after the inline phase, the root of its inline tree.
class LeafBlock : public Block {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::LeafBlock;

  ~LeafBlock() override;

  /// The root of the inline tree (a plain `ContainerInline`), or null.
  Inlines::ContainerInline* Inline() const noexcept { return inline_; }

  /// Makes `value` the inline root (null allowed). A value that has a parent, or is already
  /// the root of a leaf, gives ArgumentException. The previous root loses its `ParentBlock`.
  void SetInline(Inlines::ContainerInline* value);

  /// The block's lines; empty (no array) until the first `AppendLine`, released (Count -1)
  /// once the inlines are parsed or the block is dropped.
  Helpers::StringLineGroup Lines;

  /// Tells the block and its line group where the block lives (a subclass's own
  /// `PlacedInArena` calls this first).
  void PlacedInArena(Helpers::Arena& arena) noexcept {
    Block::PlacedInArena(arena);
    Lines.BindArena(arena);
  }

  /// The capacity of the line group made on the first line of a leaf whose inlines are not
  /// parsed (code, HTML), and of one whose inlines are (a paragraph: mostly one or two lines).
  static constexpr int FirstLinesCapacity = 4;
  static constexpr int FirstInlineLinesCapacity = 2;

  /// Appends the slice from its start to its end as a line. The line group is created on the
  /// first line (`FirstLinesCapacity`, or `FirstInlineLinesCapacity` when `ProcessInlines` is
  /// set), then doubled as needed. Without trivia tracking,
  /// a leading tab at a column that is not a tab stop is replaced by the spaces up to the stop,
  /// in a string made in `document`'s arena. Given `lineOrigin`, the index of column 0 in the
  /// slice's text, a tab that begins at `column` (whole, not partly consumed) is kept as it is.
  void AppendLine(MarkdownDocument& document, const Helpers::StringSlice& slice, int column,
                  int line, int sourceLinePosition, bool trackTrivia, int lineOrigin = -1) {
    if (!trackTrivia && StartsInsideTab(slice, column) &&
        !TabBeginsAtColumn(slice, column, lineOrigin)) [[unlikely]] {
      AppendLineInsideTab(document, slice, column, line, sourceLinePosition);
      return;
    }
    // Most lines go to an array with room.
    if (!Lines.HasRoom()) [[unlikely]]
      MakeRoomForLine(document);
    Lines.AddToRoom(line, sourceLinePosition, column, slice.NewLine, slice);
    NewLine = slice.NewLine;
  }

 protected:
  /// Sets the leaf flag.
  explicit LeafBlock(Parsers::BlockParser* parser) noexcept : Block(parser) {
    isLeafBlock_ = true;
    SetNodeType(ClassNodeType);
  }

 private:
  // True when the slice starts with a tab at a column that is not a tab stop.
  static bool StartsInsideTab(const Helpers::StringSlice& slice, int column) noexcept {
    return (column & 3) != 0 && !slice.IsEmpty() && slice.CurrentChar() == '\t';
  }

  // Whether the tab at the slice's start begins at `column`, counted from `lineOrigin` (false
  // without an origin).
  static bool TabBeginsAtColumn(const Helpers::StringSlice& slice, int column,
                                int lineOrigin) noexcept;

  // Gives a group without an array its first one, or a full one a larger one.
  void MakeRoomForLine(MarkdownDocument& document);

  // AppendLine for a line that starts inside a tab (without trivia tracking).
  void AppendLineInsideTab(MarkdownDocument& document, const Helpers::StringSlice& slice,
                           int column, int line, int sourceLinePosition);

  Inlines::ContainerInline* inline_ = nullptr;
};

}  // namespace Zarodor::Syntax
