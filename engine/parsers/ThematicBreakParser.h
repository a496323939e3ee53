#pragma once

#include "engine/parsers/BlockParser.h"

namespace Zarodor::Parsers {

/// Recognises thematic breaks: three or more '-', '_' or '*' (the same one), spaces and tabs
/// allowed between them, nothing else on the line.
class ThematicBreakParser : public BlockParser {
 public:
  ThematicBreakParser();

  /// The shared instance the list parser asks before it takes a '-' or '*' as a bullet.
  static ThematicBreakParser& Default();

  /// Whether `c` is one of the characters a break is made of (the opening characters of every
  /// instance, `Default()` included).
  static constexpr bool IsBreakCharacter(char32_t c) noexcept {
    return c == U'-' || c == U'_' || c == U'*';
  }

  BlockState TryOpen(BlockProcessor& processor) override;

 private:
  /// The break the scanned line makes, unless it is a setext underline or too short.
  BlockState OpenBreak(BlockProcessor& processor, char breakChar, int breakCharCount,
                       bool hasInnerSpaces);
};

}  // namespace Zarodor::Parsers
