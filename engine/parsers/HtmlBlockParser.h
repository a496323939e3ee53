#pragma once

#include "engine/helpers/StringSlice.h"
#include "engine/parsers/BlockParser.h"
#include "engine/syntax/HtmlBlock.h"

namespace Zarodor::Parsers {

/// Recognises raw HTML blocks: lines starting with '<' that look like the start of an HTML
/// construct are taken verbatim up to an end condition that depends on the kind of construct
/// (see `Syntax::HtmlBlockType`).
class HtmlBlockParser : public BlockParser {
 public:
  HtmlBlockParser();

  BlockState TryOpen(BlockProcessor& processor) override;
  BlockState TryContinue(BlockProcessor& processor, Syntax::Block& block) override;

 private:
  BlockState MatchStart(BlockProcessor& processor);
  // Kinds 0 to 5, on the line after its '<'.
  BlockState TryParseTagType16(BlockProcessor& processor, Helpers::StringSlice line,
                               int startColumn, int startPosition);
  // Kind 6: a complete opening or closing tag alone on its line.
  BlockState TryParseTagType7(BlockProcessor& processor, Helpers::StringSlice line, int startColumn,
                              int startPosition);
  static BlockState MatchEnd(BlockProcessor& processor, Syntax::HtmlBlock& block);
  BlockState CreateHtmlBlock(BlockProcessor& processor, Syntax::HtmlBlockType type, int startColumn,
                             int startPosition);
};

}  // namespace Zarodor::Parsers
