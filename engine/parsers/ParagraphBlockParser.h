#pragma once

#include "engine/helpers/StringLineGroup.h"
#include "engine/helpers/StringSlice.h"
#include "engine/parsers/BlockParser.h"

namespace Zarodor::Syntax {
class ParagraphBlock;
}  // namespace Zarodor::Syntax

namespace Zarodor::Parsers {

/// Opens a paragraph on any non-blank line no other parser takes, turns it into a setext heading
/// when an underline of '=' or '-' follows, and takes link reference definitions off its start.
///
/// Paragraphs are continued through the open step (lazy continuation), which is how lines
/// without the markers of the enclosing quotes and list items can still join them.
class ParagraphBlockParser : public BlockParser {
 public:
  ParagraphBlockParser();

  /// Recognise setext underlines (the default pipeline turns this on).
  bool ParseSetexHeadings = false;

  BlockState TryOpen(BlockProcessor& processor) override;
  BlockState TryContinue(BlockProcessor& processor, Syntax::Block& block) override;
  bool Close(BlockProcessor& processor, Syntax::Block& block) override;

  /// The underline character ('=' or '-') when the line from its start is a run of one of them
  /// followed only by spaces and tabs, else '\0'; `count` receives the run's length. The slice
  /// is moved past what was read.
  static char GetHeadingChar(Helpers::StringSlice& line, int& count);

  /// Takes the link reference definitions off the start of `lines` into the document's
  /// definition group; true when at least one was taken.
  static bool TryMatchLinkReferenceDefinition(Helpers::StringLineGroup& lines,
                                              BlockProcessor& processor);

  /// The same, keeping the white space of each definition for round-trip output; the
  /// definitions are placed in the paragraph's parent just before it.
  static bool TryMatchLinkReferenceDefinitionTrivia(Helpers::StringLineGroup& lines,
                                                    BlockProcessor& processor,
                                                    Syntax::ParagraphBlock& paragraph);

 private:
  BlockState TryParseSetexHeading(BlockProcessor& processor, Syntax::ParagraphBlock& paragraph);
};

}  // namespace Zarodor::Parsers
