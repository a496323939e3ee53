#pragma once

#include <typeinfo>
#include <vector>

#include "engine/helpers/CharacterMap.h"
#include "engine/helpers/PipelineMemory.h"

namespace Zarodor::Parsers {

/// The opening characters of a parser, kept with the parser in the pipeline's memory.
using OpeningCharacterList = Helpers::CharacterList;

/// What every parser of a pipeline list has: the characters it can start at and its position in
/// the list. `TProcessor` is the processor the parser works with (block or inline).
template <class TProcessor>
class ParserBase : public Helpers::PipelineObject {
 public:
  using ProcessorType = TProcessor;

  virtual ~ParserBase() = default;

  /// Characters (code points) that can start what the parser recognises. Empty makes the
  /// parser a global parser, tried after the character-specific ones.
  OpeningCharacterList OpeningCharacters;

  /// Position of the parser in its pipeline list; set when the list is built.
  int Index = 0;

  /// Called once when the pipeline's list is built, before `Index` is set and before the
  /// opening characters are read.
  virtual void Initialize() {}

 protected:
  ParserBase() = default;
  ParserBase(const ParserBase&) = default;
  ParserBase& operator=(const ParserBase&) = default;
};

/// `parser` as a P when its dynamic type is exactly P (a subclass does not count), else null (a
/// null `parser` too): how code that meets a parser outside its pipeline list, as a block's
/// `Parser`, asks what it is.
template <class P, class TParser>
const P* AsExactly(const TParser* parser) noexcept {
  return parser != nullptr && typeid(*parser) == typeid(P) ? static_cast<const P*>(parser)
                                                           : nullptr;
}

}  // namespace Zarodor::Parsers
