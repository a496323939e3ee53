#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace Zarodor::Helpers {

namespace TypeTableDetail {

inline constexpr std::size_t kSlotCount = 64;

/// The first slot to try for a `type_info` address: Fibonacci hashing of the address, whose low
/// bits are alignment zeros.
inline std::size_t SlotOf(std::uintptr_t key) noexcept {
  return static_cast<std::size_t>(
      (static_cast<std::uint64_t>(key >> 3) * std::uint64_t{0x9E3779B97F4A7C15}) >> 58);
}

}  // namespace TypeTableDetail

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
    std::size_t index = TypeTableDetail::SlotOf(key);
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
  static constexpr std::size_t SlotCount = TypeTableDetail::kSlotCount;

  static bool Answer(const Base& object) noexcept {
    if constexpr (Kind == TypeTestKind::Exactly) {
      return typeid(object) == typeid(T);
    } else if constexpr (std::is_base_of_v<T, Base>) {
      return true;  // every object of Base is a T
    } else {
      return dynamic_cast<const T*>(&object) != nullptr;
    }
  }

  static inline std::atomic<std::uintptr_t> slots_[SlotCount] = {};
};

/// `dynamic_cast<T*>` of an object of the polymorphic class `Base` to a class beside Base (an
/// interface it may also implement), decided once per dynamic type and then read from a table:
/// searches of pipeline lists for such interfaces run for every pipeline built.
///
/// Where the object's T lies relative to its Base part is fixed by the dynamic type, as long as
/// the Base part is the one the first cast went through (its distance from the whole object is
/// kept too); a Base part elsewhere in the object (a class with Base twice among its bases) is
/// cast without the table. A slot is claimed with a compare-and-swap on its key (marked as being
/// filled), filled, then published; readers take published slots only, so they need no lock.
template <class T, class Base>
class DynamicCastCache {
 public:
  static T* Cast(Base* object) noexcept {
    if (object == nullptr) return nullptr;
    const auto key = reinterpret_cast<std::uintptr_t>(&typeid(*object));
    const std::ptrdiff_t fromWhole = DistanceFromWhole(object);
    std::size_t index = TypeTableDetail::SlotOf(key);
    for (std::size_t probe = 0; probe < SlotCount; ++probe, index = (index + 1) % SlotCount) {
      Slot& slot = slots_[index];
      std::uintptr_t seen = slot.key.load(std::memory_order_acquire);
      if (seen == 0) {
        T* answer = dynamic_cast<T*>(object);
        if (slot.key.compare_exchange_strong(seen, key | kFilling, std::memory_order_acq_rel)) {
          Fill(slot, key, fromWhole, object, answer);
          return answer;
        }
        // Another thread took the slot meanwhile: `seen` now holds its key.
      }
      if (seen == key) {
        if (slot.fromWhole.load(std::memory_order_relaxed) != fromWhole) break;
        const std::ptrdiff_t offset = slot.offset.load(std::memory_order_relaxed);
        return offset == kNoAnswer ? nullptr
                                   : reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
      }
      if (seen == (key | kFilling)) break;
    }
    return dynamic_cast<T*>(object);
  }

  static const T* Cast(const Base* object) noexcept { return Cast(const_cast<Base*>(object)); }

 private:
  struct Slot {
    std::atomic<std::uintptr_t> key{0};  // the type_info's address; kFilling while being filled
    std::atomic<std::ptrdiff_t> fromWhole{0};
    std::atomic<std::ptrdiff_t> offset{0};  // from the Base part to the T part, or kNoAnswer
  };

  static_assert(alignof(std::type_info) >= 2, "the filling mark is kept in the low bit");
  static constexpr std::size_t SlotCount = TypeTableDetail::kSlotCount;
  static constexpr std::uintptr_t kFilling = 1;
  static constexpr std::ptrdiff_t kNoAnswer = PTRDIFF_MIN;

  // The Base part's distance from the start of the whole object (read from the vtable).
  static std::ptrdiff_t DistanceFromWhole(Base* object) noexcept {
    return reinterpret_cast<char*>(object) - static_cast<char*>(dynamic_cast<void*>(object));
  }

  static void Fill(Slot& slot, std::uintptr_t key, std::ptrdiff_t fromWhole, Base* object,
                   T* answer) noexcept {
    slot.fromWhole.store(fromWhole, std::memory_order_relaxed);
    slot.offset.store(answer == nullptr
                          ? kNoAnswer
                          : reinterpret_cast<char*>(answer) - reinterpret_cast<char*>(object),
                      std::memory_order_relaxed);
    slot.key.store(key, std::memory_order_release);
  }

  static inline Slot slots_[SlotCount] = {};
};

}  // namespace Zarodor::Helpers
