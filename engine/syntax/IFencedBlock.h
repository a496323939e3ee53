#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/helpers/StringSlice.h"

namespace Zarodor::Syntax {

/// What a fenced block records about its fences, shared by fenced code blocks and the custom
/// containers of the extensions, so that one fenced-block parser fills either kind.
///
/// A data base class (mix it into the block class): the shared parser reaches the fields
/// through an `IFencedBlock&` (its typed base knows the block class, `GetFencedBlock`). The six
/// trivia slices live in a record made only when the pipeline tracks trivia; without one their
/// accessors give empty slices, so an ordinary block carries a single null pointer for them.
struct IFencedBlock {
  /// The white space and raw texts of the fence lines, kept for round-tripping.
  struct FenceTriviaProperties {
    Helpers::StringSlice TriviaAfterFencedChar;
    Helpers::StringSlice UnescapedInfo;
    Helpers::StringSlice TriviaAfterInfo;
    Helpers::StringSlice UnescapedArguments;
    Helpers::StringSlice TriviaAfterArguments;
    Helpers::StringSlice TriviaBeforeClosingFence;
  };

  char FencedChar = '\0';
  int OpeningFencedCharCount = 0;
  int ClosingFencedCharCount = 0;
  /// The info word after the opening fence (unescaped), or absent.
  std::optional<std::string_view> Info;
  /// The rest of the info line after the info word (unescaped), or absent.
  std::optional<std::string_view> Arguments;

  /// The fence trivia record, or null when the block has none.
  const FenceTriviaProperties* TryGetFenceTrivia() const noexcept { return fenceTrivia_.get(); }
  /// The fence trivia record, created on first request.
  FenceTriviaProperties& GetOrSetFenceTrivia() {
    if (fenceTrivia_ == nullptr) fenceTrivia_ = std::make_unique<FenceTriviaProperties>();
    return *fenceTrivia_;
  }

  /// White space between the opening fence and the info; empty without a trivia record.
  Helpers::StringSlice TriviaAfterFencedChar() const noexcept {
    return FenceTriviaOr(&FenceTriviaProperties::TriviaAfterFencedChar);
  }
  /// The info as written (escapes unresolved); empty without a trivia record.
  Helpers::StringSlice UnescapedInfo() const noexcept {
    return FenceTriviaOr(&FenceTriviaProperties::UnescapedInfo);
  }
  /// White space after the info; empty without a trivia record.
  Helpers::StringSlice TriviaAfterInfo() const noexcept {
    return FenceTriviaOr(&FenceTriviaProperties::TriviaAfterInfo);
  }
  /// The arguments as written (escapes unresolved); empty without a trivia record.
  Helpers::StringSlice UnescapedArguments() const noexcept {
    return FenceTriviaOr(&FenceTriviaProperties::UnescapedArguments);
  }
  /// White space after the arguments; empty without a trivia record.
  Helpers::StringSlice TriviaAfterArguments() const noexcept {
    return FenceTriviaOr(&FenceTriviaProperties::TriviaAfterArguments);
  }
  /// White space before the closing fence; empty without a trivia record.
  Helpers::StringSlice TriviaBeforeClosingFence() const noexcept {
    return FenceTriviaOr(&FenceTriviaProperties::TriviaBeforeClosingFence);
  }

 protected:
  IFencedBlock() = default;
  ~IFencedBlock() = default;

 private:
  Helpers::StringSlice FenceTriviaOr(
      Helpers::StringSlice FenceTriviaProperties::*member) const noexcept {
    return fenceTrivia_ == nullptr ? Helpers::StringSlice::Empty : (*fenceTrivia_).*member;
  }

  std::unique_ptr<FenceTriviaProperties> fenceTrivia_;
};

}  // namespace Zarodor::Syntax
