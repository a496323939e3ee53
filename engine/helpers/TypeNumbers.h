#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/helpers/DynamicTypeCache.h"

namespace Zarodor::Helpers {

/// A small number for each dynamic type met, given on first sight and kept for the process
/// (from 1 on; 0 stands for no object): lists that know their items' numbers answer a type test
/// by reading one byte of a table, where a `DynamicTypeCache` hashes the type for each item.
/// Numbers are handed out with a compare-and-swap and never change, so readers need no lock. A
/// type whose `type_info` has two addresses (across shared libraries) merely gets two numbers.
class TypeNumbers {
 public:
  /// Numbers below this have a place in the answer tables of `TypeNumberTest`.
  static constexpr std::uint32_t Tabled = 1024;

  /// The number of `object`'s dynamic type.
  template <class Base>
  static std::uint32_t Of(const Base& object) noexcept {
    return Of(typeid(object));
  }

  static std::uint32_t Of(const std::type_info& type) noexcept {
    const auto key = reinterpret_cast<std::uintptr_t>(&type);
    // Fibonacci hashing of the address, whose low bits are alignment zeros.
    std::size_t index = static_cast<std::size_t>(
        (static_cast<std::uint64_t>(key >> 3) * std::uint64_t{0x9E3779B97F4A7C15}) >>
        (64 - kSlotBits));
    for (std::size_t probe = 0; probe < SlotCount; ++probe, index = (index + 1) % SlotCount) {
      std::uint64_t seen = slots_[index].load(std::memory_order_acquire);
      if (seen == 0) {
        const std::uint64_t number = next_.fetch_add(1, std::memory_order_relaxed);
        const std::uint64_t entry = (number << kKeyBits) | key;
        if (slots_[index].compare_exchange_strong(seen, entry, std::memory_order_acq_rel)) {
          return static_cast<std::uint32_t>(number);
        }
        // Another thread took the slot meanwhile (the number drawn stays unused).
      }
      if ((seen & kKeyMask) == key) return static_cast<std::uint32_t>(seen >> kKeyBits);
    }
    return Tabled;  // the table is full: tested without a table
  }

 private:
  // A slot holds the number above the type_info's address (user-space addresses fit 48 bits).
  static constexpr int kKeyBits = 48;
  static constexpr std::uint64_t kKeyMask = (std::uint64_t{1} << kKeyBits) - 1;
  static constexpr int kSlotBits = 11;
  static constexpr std::size_t SlotCount = std::size_t{1} << kSlotBits;
  static_assert(SlotCount >= 2 * Tabled, "at most half full while numbers are tabled");

  static inline std::atomic<std::uint64_t> slots_[SlotCount] = {};
  static inline std::atomic<std::uint64_t> next_{1};
};

/// `DynamicTypeCache<T, Base, Kind>::Test` of an object whose type number (`TypeNumbers`) is
/// known: one byte per number, filled on first sight of the type (0 unknown, 1 no, 2 yes).
template <class T, class Base, TypeTestKind Kind = TypeTestKind::OfType>
class TypeNumberTest {
 public:
  static bool Test(std::uint32_t number, const Base& object) noexcept {
    if (number >= TypeNumbers::Tabled) return DynamicTypeCache<T, Base, Kind>::Test(object);
    const std::uint8_t known = answers_[number].load(std::memory_order_relaxed);
    if (known != 0) [[likely]] {
      return known == 2;
    }
    // The answer depends on the type alone: threads that fill it at once store the same byte.
    const bool answer = DynamicTypeCache<T, Base, Kind>::Test(object);
    answers_[number].store(answer ? 2 : 1, std::memory_order_relaxed);
    return answer;
  }

 private:
  static inline std::atomic<std::uint8_t> answers_[TypeNumbers::Tabled] = {};
};

}  // namespace Zarodor::Helpers
