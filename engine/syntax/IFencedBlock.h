#pragma once

#include <cstdint>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/helpers/Arena.h"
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

  /// The info word after the opening fence (unescaped), or absent.
  std::optional<std::string_view> Info;
  /// The rest of the info line after the info word (unescaped), or absent.
  std::optional<std::string_view> Arguments;

 private:
  // Declared before the small fields below, so that they end the record and a block class's own
  // first small field fits in the padding after them.
  std::uintptr_t fenceTrivia_ = 0;

 public:
  char FencedChar = '\0';
  int OpeningFencedCharCount = 0;
  int ClosingFencedCharCount = 0;

  /// The fence trivia record, or null when the block has none.
  const FenceTriviaProperties* TryGetFenceTrivia() const noexcept {
    return (fenceTrivia_ & ArenaTag) != 0
               ? nullptr
               : reinterpret_cast<FenceTriviaProperties*>(fenceTrivia_ & ~InArenaTag);
  }
  /// The fence trivia record, created on first request (in the arena given to
  /// `UseArenaForFenceTrivia`, else owned by the block).
  FenceTriviaProperties& GetOrSetFenceTrivia() {
    if (const FenceTriviaProperties* record = TryGetFenceTrivia()) {
      return const_cast<FenceTriviaProperties&>(*record);
    }
    FenceTriviaProperties* record;
    if (fenceTrivia_ != 0) {
      // Aligned past the tag bits: the slices alone need no alignment.
      void* memory = reinterpret_cast<Helpers::Arena*>(fenceTrivia_ & ~ArenaTag)
                         ->Allocate(sizeof(FenceTriviaProperties), alignof(std::uintptr_t));
      record = ::new (memory) FenceTriviaProperties();
      fenceTrivia_ = reinterpret_cast<std::uintptr_t>(record) | InArenaTag;
    } else {
      record = new FenceTriviaProperties();
      fenceTrivia_ = reinterpret_cast<std::uintptr_t>(record);
    }
    return *record;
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
  IFencedBlock(const IFencedBlock&) = delete;
  IFencedBlock& operator=(const IFencedBlock&) = delete;
  ~IFencedBlock() {
    if (fenceTrivia_ != 0 && (fenceTrivia_ & TagMask) == 0) delete TryGetFenceTrivia();
  }

  /// A record made later comes from `arena` (for a block that lives there), so the block
  /// owns nothing for it.
  void UseArenaForFenceTrivia(Helpers::Arena& arena) noexcept {
    if (fenceTrivia_ == 0) fenceTrivia_ = reinterpret_cast<std::uintptr_t>(&arena) | ArenaTag;
  }

 private:
  // fenceTrivia_ holds an arena with ArenaTag (no record yet), a record made in the arena with
  // InArenaTag, or a record of the block's own (no tag); 0 is no record and no arena.
  static constexpr std::uintptr_t ArenaTag = 1;
  static constexpr std::uintptr_t InArenaTag = 2;
  static constexpr std::uintptr_t TagMask = ArenaTag | InArenaTag;
  static_assert(std::is_trivially_destructible_v<FenceTriviaProperties>);

  Helpers::StringSlice FenceTriviaOr(
      Helpers::StringSlice FenceTriviaProperties::*member) const noexcept {
    const FenceTriviaProperties* record = TryGetFenceTrivia();
    return record == nullptr ? Helpers::StringSlice::Empty : record->*member;
  }
};

}  // namespace Zarodor::Syntax
