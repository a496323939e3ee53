#pragma once

#include <bitset>

#include "engine/helpers/StringSlice.h"
#include "engine/parsers/ParserBase.h"

namespace Zarodor::Parsers {

class InlineProcessor;

/// An inline parser of a pipeline.
///
/// One parser instance serves every parse of its pipeline, possibly on several threads at once,
/// so it keeps per-leaf state only through `GetLeafState` (engine/parsers/inlines/
/// InlineParserHelpers.h, which keeps it in the processor's slot of `Index`), in the processor,
/// or in the tree, never in its own fields.
class InlineParser : public ParserBase<InlineProcessor> {
 public:
  ~InlineParser() override;

  /// Tries to recognise a construct at the slice's start; the slice runs from the current
  /// character to the end of the leaf's joined text. On success the parser advances the slice
  /// past what it consumed, normally hands the node it made to `processor.Emit`, and returns
  /// true. A parser that returns false may leave the slice changed: the processor restores it.
  virtual bool Match(InlineProcessor& processor, Helpers::StringSlice& slice) = 0;

  /// ASCII characters directly after which `Match` always declines, whatever follows. Where
  /// every parser of an opening character refuses the character before it (and the list has no
  /// global parser), the literal scan runs on past that opening character instead of stopping
  /// there. Set in the constructor or in `Initialize`; empty (the default) promises nothing.
  std::bitset<128> RefusedAfter;
  /// ASCII characters that, right after the opening character, make `Match` always decline,
  /// whatever follows them; the literal scan treats them as it treats `RefusedAfter`. Empty (the
  /// default) promises nothing.
  std::bitset<128> RefusedBefore;

  /// `RefusedBefore` for one of the parser's opening characters, asked once when its list is
  /// made: a parser of several opening characters may refuse more after some of them. By
  /// default `RefusedBefore` itself.
  virtual std::bitset<128> RefusedBeforeOpening(char32_t opening) const;

 protected:
  InlineParser() = default;

  /// Every ASCII character but `kept`: what a parser refuses after an opening character that
  /// only opens when a given character follows it (`RefusedBeforeOpening`).
  static std::bitset<128> EveryCharacterBut(char kept) noexcept {
    std::bitset<128> refused;
    refused.set();
    refused.reset(static_cast<unsigned char>(kept));
    return refused;
  }
};

}  // namespace Zarodor::Parsers
