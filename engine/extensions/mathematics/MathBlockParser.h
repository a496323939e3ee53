#pragma once

#include <string>

#include "engine/extensions/mathematics/MathBlock.h"
#include "engine/parsers/FencedBlockParserBase.h"

namespace Zarodor::Syntax {
class ParagraphBlock;
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::Mathematics {

/// Math blocks: an opening fence of exactly two '$' with nothing but spaces or tabs after it,
/// content lines kept with all their indentation, and a closing run of at least two '$'.
///
/// Three more forms are closed formulas too. A closing run followed by a label or an attribute
/// group ("$$ (1)", "$$ {#eq}") ends the block: the group goes to the block where a hook reads
/// groups, anything else stays text after it. A content line that ends with a closing run
/// ("\end{aligned}$$") ends it too, its text before the run being the formula's last line. And
/// a paragraph whose line opens with "$$" and text ("$$\begin{aligned}") becomes a formula from
/// that line on when a closing line follows it directly: its first line's text is the formula's
/// first line.
class MathBlockParser : public Parsers::FencedBlockParserBase<MathBlock> {
 public:
  MathBlockParser();

  /// The class every math block gets; empty: none.
  std::string DefaultClass = "math";

  MathBlock* CreateFencedBlock(Parsers::BlockProcessor& processor) override;

  /// A closing line under a paragraph that opens a formula ends that formula; anything else
  /// is asked of the fence machinery.
  Parsers::BlockState TryOpen(Parsers::BlockProcessor& processor) override;

  /// A closing run followed by a label or group, or at the end of a content line, ends the
  /// block; the rest as for any fence.
  Parsers::BlockState TryContinue(Parsers::BlockProcessor& processor,
                                  Syntax::Block& block) override;

  /// Accepts the opening line only when nothing but spaces and tabs follow the fence.
  static bool NoInfoParser(Parsers::BlockProcessor& processor, Helpers::StringSlice& line,
                           Syntax::IFencedBlock& fenced, char openingCharacter);

 private:
  /// The line of `paragraph` that opens a formula: the one holding its last run of two or more
  /// '$', which must be exactly "$$" at the line's start followed by text. -1 when none.
  static int FindOpeningLine(const Syntax::ParagraphBlock& paragraph);

  /// Moves the lines of `paragraph` from `opening` on into a new math block, closed by the run
  /// of `closeCount` '$' at the cursor, and puts the block after what is left of the paragraph.
  MathBlock& TakeFormula(Parsers::BlockProcessor& processor, Syntax::ParagraphBlock& paragraph,
                         int opening, int closeCount);

  /// After a closing run of `count` at the cursor that ended `block`: a group on the rest of
  /// the line goes to the block, other text is left at the cursor for the blocks after it.
  /// Whether the line is used up.
  bool FinishClosingLine(Parsers::BlockProcessor& processor, Syntax::Block& block, int count);
};

}  // namespace Zarodor::Extensions::Mathematics
