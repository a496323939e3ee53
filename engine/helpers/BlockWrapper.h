#pragma once

#include <cstddef>
#include <functional>

namespace Zarodor::Syntax {
class Block;
}  // namespace Zarodor::Syntax

namespace Zarodor::Helpers {

/// A block compared by identity: two wrappers are equal exactly when they wrap the same block
/// object. The element of the block processor's list of open blocks.
struct BlockWrapper {
  Zarodor::Syntax::Block* Block = nullptr;

  constexpr BlockWrapper() noexcept = default;
  constexpr explicit BlockWrapper(Zarodor::Syntax::Block* block) noexcept : Block(block) {}

  constexpr bool Equals(const BlockWrapper& other) const noexcept { return Block == other.Block; }
  std::size_t GetHashCode() const noexcept {
    return std::hash<const Zarodor::Syntax::Block*>()(Block);
  }

  friend constexpr bool operator==(const BlockWrapper& a, const BlockWrapper& b) noexcept {
    return a.Block == b.Block;
  }
};

}  // namespace Zarodor::Helpers

template <>
struct std::hash<Zarodor::Helpers::BlockWrapper> {
  std::size_t operator()(const Zarodor::Helpers::BlockWrapper& wrapper) const noexcept {
    return wrapper.GetHashCode();
  }
};
