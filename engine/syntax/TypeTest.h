#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/syntax/MarkdownObject.h"

namespace Zarodor::Syntax {

namespace Detail {

/// The answers of `dynamic_cast<T*>` for the dynamic types met so far, one table per T.
///
/// A slot holds a `std::type_info*` tagged in its low bit with the answer; slots are filled once
/// with a compare-and-swap and never change afterwards, so readers need no lock. When every slot
/// is taken (more dynamic types than any pipeline has), the test falls back to `dynamic_cast`.
template <class T>
class TypeTestCache {
 public:
  static bool Test(const MarkdownObject& node) noexcept {
    const std::type_info* type = &typeid(node);
    const auto key = reinterpret_cast<std::uintptr_t>(type);
    for (auto& slot : slots_) {
      std::uintptr_t seen = slot.load(std::memory_order_acquire);
      if (seen == 0) {
        const std::uintptr_t answer = dynamic_cast<const T*>(&node) != nullptr ? 1 : 0;
        if (slot.compare_exchange_strong(seen, key | answer, std::memory_order_acq_rel)) {
          return answer != 0;
        }
      }
      if ((seen & ~std::uintptr_t{1}) == key) return (seen & 1) != 0;
    }
    return dynamic_cast<const T*>(&node) != nullptr;
  }

 private:
  static_assert(alignof(std::type_info) >= 2, "the answer is kept in the low bit");
  static constexpr int SlotCount = 32;
  static inline std::atomic<std::uintptr_t> slots_[SlotCount] = {};
};

}  // namespace Detail

/// The cached type test: whether `node` is a T or derives from T, decided by `dynamic_cast` once
/// per dynamic type. This is how code asks about extension node types; core node types are
/// asked through their stored kind (`GetNodeType()`), see engine/README.md.
template <class T>
bool Is(const MarkdownObject& node) noexcept {
  if constexpr (std::is_base_of_v<T, MarkdownObject>) {
    return true;
  } else {
    return Detail::TypeTestCache<T>::Test(node);
  }
}

/// `node` as a T when it is one (see `Is`), else null. A null `node` gives null.
template <class T>
T* As(MarkdownObject* node) noexcept {
  return node != nullptr && Is<T>(*node) ? static_cast<T*>(node) : nullptr;
}

template <class T>
const T* As(const MarkdownObject* node) noexcept {
  return node != nullptr && Is<T>(*node) ? static_cast<const T*>(node) : nullptr;
}

/// Whether `node` (a block or an inline) is exactly the core class T, not a class built on it:
/// for the few rules that a family's subclass of a core class must not meet (only exactly a
/// paragraph can become a setext heading, say). The stored kind decides first, so a node of
/// another core class costs one comparison.
template <class T, class Node>
bool IsExactly(const Node& node) noexcept {
  return node.GetNodeType() == T::ClassNodeType && typeid(node) == typeid(T);
}

}  // namespace Zarodor::Syntax
