#pragma once

#include <optional>
#include <string_view>

#include "engine/helpers/StringSlice.h"

namespace Zarodor::Syntax {

/// What a fenced block records about its fences, shared by fenced code blocks and the custom
/// containers of the extensions, so that one fenced-block parser fills either kind.
///
/// A data base class (mix it into the block class): the shared parser reaches the fields
/// through an `IFencedBlock&` (its typed base knows the block class, `GetFencedBlock`). The six
/// trivia slices are filled only when the pipeline tracks trivia and are empty otherwise.
struct IFencedBlock {
  char FencedChar = '\0';
  int OpeningFencedCharCount = 0;
  int ClosingFencedCharCount = 0;
  /// The info word after the opening fence (unescaped), or absent.
  std::optional<std::string_view> Info;
  /// The rest of the info line after the info word (unescaped), or absent.
  std::optional<std::string_view> Arguments;

  Helpers::StringSlice TriviaAfterFencedChar;
  Helpers::StringSlice UnescapedInfo;
  Helpers::StringSlice TriviaAfterInfo;
  Helpers::StringSlice UnescapedArguments;
  Helpers::StringSlice TriviaAfterArguments;
  Helpers::StringSlice TriviaBeforeClosingFence;

 protected:
  IFencedBlock() = default;
  ~IFencedBlock() = default;
};

}  // namespace Zarodor::Syntax
