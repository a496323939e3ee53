#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace Zarodor::Helpers {

/// What a type test asks of an object's dynamic type.
enum class TypeTestKind {
  /// The dynamic type is T or derives from T (what `dynamic_cast` answers).
  OfType,
  /// The dynamic type is T itself (what comparing `typeid`s answers).
  Exactly,
};

/// A type test on objects of the polymorphic class `Base`, decided once per dynamic type and
/// then read from a table: `dynamic_cast` and `typeid` comparisons walk the class chain and
/// compare type names, which is costly where lists of parsers and renderers are searched by
/// type for every pipeline and renderer made.
///
/// The table (one per T, Base and kind) is keyed by the address of the dynamic type's
/// `type_info` and open-addressed; a slot holds that address tagged in its low bit with the
/// answer. Slots are filled once with a compare-and-swap and never change afterwards, so readers
/// need no lock. A type whose `type_info` has two addresses (across shared libraries) merely
/// takes two slots. When no slot is free the test is made without the table.
template <class T, class Base, TypeTestKind Kind = TypeTestKind::OfType>
class DynamicTypeCache {
 public:
  static bool Test(const Base& object) noexcept {
    const std::type_info* type = &typeid(object);
    if (type == &typeid(T)) return true;
    const auto key = reinterpret_cast<std::uintptr_t>(type);
    std::size_t index = SlotOf(key);
    for (std::size_t probe = 0; probe < SlotCount; ++probe, index = (index + 1) % SlotCount) {
      auto& slot = slots_[index];
      std::uintptr_t seen = slot.load(std::memory_order_acquire);
      if (seen == 0) {
        const std::uintptr_t answer = Answer(object) ? 1 : 0;
        if (slot.compare_exchange_strong(seen, key | answer, std::memory_order_acq_rel)) {
          return answer != 0;
        }
        // Another thread took the slot meanwhile: `seen` now holds its entry.
      }
      if ((seen & ~std::uintptr_t{1}) == key) return (seen & 1) != 0;
    }
    return Answer(object);
  }

 private:
  static_assert(alignof(std::type_info) >= 2, "the answer is kept in the low bit");
  static constexpr std::size_t SlotCount = 64;

  static bool Answer(const Base& object) noexcept {
    if constexpr (Kind == TypeTestKind::Exactly) {
      return typeid(object) == typeid(T);
    } else if constexpr (std::is_base_of_v<T, Base>) {
      return true;  // every object of Base is a T
    } else {
      return dynamic_cast<const T*>(&object) != nullptr;
    }
  }

  static std::size_t SlotOf(std::uintptr_t key) noexcept {
    // Fibonacci hashing of the address; its low bits are alignment zeros.
    return static_cast<std::size_t>(
        (static_cast<std::uint64_t>(key >> 3) * std::uint64_t{0x9E3779B97F4A7C15}) >> 58);
  }

  static inline std::atomic<std::uintptr_t> slots_[SlotCount] = {};
};

}  // namespace Zarodor::Helpers
