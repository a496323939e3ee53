#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/helpers/DynamicTypeCache.h"
#include "engine/helpers/PipelineMemory.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/helpers/TypeNumbers.h"

namespace Zarodor::Helpers {

/// An ordered list of owned pipeline items (parsers, extensions, object renderers) that can also
/// be edited by the items' run-time type: find, insert before or after, replace, add once.
///
/// "An item of type X" means an item whose dynamic type is X or derives from X (a dynamic_cast
/// test); "exactly of type X" compares typeid. Both are decided once per dynamic type and then
/// read from a table: the list keeps each item's type number (`TypeNumbers`) beside it, so a test
/// reads one byte, since a pipeline and each of its renderers are set up by many searches. Every
/// type search walks from index 0 and stops at the first hit, and only one item is ever inserted,
/// replaced or added.
///
/// Items are owned (`std::unique_ptr<T>`); the indexer and the searches hand out plain pointers
/// that stay valid while the item is in the list. Operations that may decline to insert take
/// the new item by rvalue reference and move from it only when they insert it, so the caller
/// keeps an item that was not taken (e.g. `if (!list.InsertBefore<X>(std::move(p)))
/// list.Add(std::move(p));`).
template <class T>
class OrderedList : public PipelineObject {
  static_assert(std::has_virtual_destructor_v<T>,
                "items are found by dynamic type and deleted through T");

 public:
  using value_type = std::unique_ptr<T>;
  // Made with the pipeline's objects, from the same memory (`PipelineMemory`).
  using Items = std::vector<std::unique_ptr<T>, PipelineAllocator<std::unique_ptr<T>>>;
  // Items are replaced only through the list, which keeps their type numbers beside them.
  using iterator = typename Items::const_iterator;
  using const_iterator = typename Items::const_iterator;

  OrderedList() = default;
  OrderedList(OrderedList&& other) noexcept
      : items_(std::move(other.items_)),
        numbers_(std::move(other.numbers_)),
        version_(other.version_) {
    other.Clear();
  }
  OrderedList& operator=(OrderedList&& other) noexcept {
    items_ = std::move(other.items_);
    numbers_ = std::move(other.numbers_);
    version_ = NextVersion();
    other.Clear();
    return *this;
  }

  /// Changes with every change of the list (never back to an earlier value, in any list): a
  /// caller that walks the list while others may edit it compares it after each step.
  std::uint64_t Version() const noexcept { return version_; }

  // --- Ordinary list operations --------------------------------------------------------------

  int Count() const noexcept { return static_cast<int>(items_.size()); }
  bool empty() const noexcept { return items_.empty(); }
  std::size_t size() const noexcept { return items_.size(); }

  /// The item at `index`; ArgumentOutOfRangeException "index" outside [0, Count()).
  T* operator[](int index) const {
    CheckIndex(index, Count());
    return items_[static_cast<std::size_t>(index)].get();
  }

  /// Room for `count` items, so that adding up to that many allocates once.
  void Reserve(std::size_t count) {
    items_.reserve(count);
    numbers_.reserve(count);
  }

  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }

  /// Appends `item` and returns it.
  template <class U>
  requires std::derived_from<U, T> U* Add(std::unique_ptr<U> item) {
    U* added = item.get();
    Place(items_.size(), std::move(item));
    return added;
  }

  /// Inserts `item` at `index` (0 to Count()); ArgumentOutOfRangeException "index" otherwise.
  template <class U>
  requires std::derived_from<U, T> U* Insert(int index, std::unique_ptr<U> item) {
    CheckIndex(index, Count() + 1);
    U* inserted = item.get();
    Place(static_cast<std::size_t>(index), std::move(item));
    return inserted;
  }

  /// Removes the item at `index` and hands it to the caller.
  std::unique_ptr<T> RemoveAt(int index) {
    CheckIndex(index, Count());
    std::unique_ptr<T> removed = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    numbers_.erase(numbers_.begin() + index);
    version_ = NextVersion();
    return removed;
  }

  /// Index of this very item, or -1.
  int IndexOf(const T* item) const noexcept {
    for (std::size_t i = 0; i < items_.size(); i++) {
      if (items_[i].get() == item) return static_cast<int>(i);
    }
    return -1;
  }

  /// Removes this very item (destroying it); false when it is not in the list.
  bool Remove(const T* item) {
    const int index = IndexOf(item);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }

  void Clear() noexcept {
    items_.clear();
    numbers_.clear();
    version_ = NextVersion();
  }

  // --- Operations by type --------------------------------------------------------------------

  /// The first item of type X (X or derived), or null.
  template <class X>
  X* Find() const noexcept {
    if constexpr (IsClassOfItems<X>) {
      const int index = IndexOfType<X>();
      return index < 0 ? nullptr : static_cast<X*>(items_[static_cast<std::size_t>(index)].get());
    } else {
      for (const auto& item : items_) {
        if (auto* found = DynamicCastCache<X, T>::Cast(item.get())) return found;
      }
      return nullptr;
    }
  }

  /// The first item exactly of type X (a derived type does not count), or null.
  template <class X>
  X* FindExact() const noexcept {
    for (std::size_t i = 0; i < items_.size(); i++) {
      if (numbers_[i] != 0 &&
          TypeNumberTest<X, T, TypeTestKind::Exactly>::Test(numbers_[i], *items_[i])) {
        return static_cast<X*>(items_[i].get());
      }
    }
    return nullptr;
  }

  /// Whether some item is of type X.
  template <class X>
  bool Contains() const noexcept {
    return IndexOfType<X>() >= 0;
  }

  /// Inserts `item` before the first item of type X and returns true; false (and `item` left
  /// with the caller) when there is none. A null item throws ArgumentNullException "item".
  template <class X, class U>
  requires std::derived_from<U, T>
  bool InsertBefore(std::unique_ptr<U>&& item) {
    if (item == nullptr) ThrowHelper::ArgumentNullException_item();
    const int index = IndexOfType<X>();
    if (index < 0) return false;
    Place(static_cast<std::size_t>(index), std::move(item));
    return true;
  }

  /// Inserts `item` after the first item of type X and returns true; false (and `item` left
  /// with the caller) when there is none. A null item throws ArgumentNullException "item".
  template <class X, class U>
  requires std::derived_from<U, T>
  bool InsertAfter(std::unique_ptr<U>&& item) {
    if (item == nullptr) ThrowHelper::ArgumentNullException_item();
    const int index = IndexOfType<X>();
    if (index < 0) return false;
    Place(static_cast<std::size_t>(index) + 1, std::move(item));
    return true;
  }

  /// Appends a default-constructed X unless some item is of type X already.
  template <class X>
  requires std::derived_from<X, T> && std::default_initializable<X>
  void AddIfNotAlready() {
    if (!Contains<X>()) Place(items_.size(), std::make_unique<X>());
  }

  /// Inserts a default-constructed X at `index` unless some item is of type X already.
  template <class X>
  requires std::derived_from<X, T> && std::default_initializable<X>
  void InsertIfNotAlready(int index) {
    if (!Contains<X>()) Insert(index, std::make_unique<X>());
  }

  /// Appends `instance` unless some item is of type X already (then `instance` stays with the
  /// caller).
  template <class X, class U>
  requires std::derived_from<U, T>
  void AddIfNotAlready(std::unique_ptr<U>&& instance) {
    if (!Contains<X>()) Place(items_.size(), std::move(instance));
  }

  /// Replaces the first item of type X (destroying it) by `replacement` at the same index and
  /// returns true; false (nothing changes, `replacement` stays with the caller) when there is
  /// none.
  template <class X, class U>
  requires std::derived_from<U, T>
  bool Replace(std::unique_ptr<U>&& replacement) {
    const int index = IndexOfType<X>();
    if (index < 0) return false;
    numbers_[static_cast<std::size_t>(index)] = NumberOf(replacement.get());
    items_[static_cast<std::size_t>(index)] = std::move(replacement);
    version_ = NextVersion();
    return true;
  }

  /// `Replace`, or when nothing was replaced, append. Returns whether an item was replaced.
  template <class X, class U>
  requires std::derived_from<U, T>
  bool ReplaceOrAdd(std::unique_ptr<U>&& newItem) {
    if (Replace<X>(std::move(newItem))) return true;
    Place(items_.size(), std::move(newItem));
    return false;
  }

 private:
  // A class built on T is tested by its items' type numbers and reached by a static cast; other
  // types (an interface beside T) by a cross-cast remembered per type.
  template <class X>
  static constexpr bool IsClassOfItems = std::is_base_of_v<T, X>&& requires(T* item) {
    static_cast<X*>(item);
  };

  static std::uint32_t NumberOf(const T* item) noexcept {
    return item == nullptr ? 0 : TypeNumbers::Of(*item);
  }

  // Inserts `item` at `index` with its type number.
  template <class U>
  void Place(std::size_t index, std::unique_ptr<U>&& item) {
    numbers_.insert(numbers_.begin() + static_cast<std::ptrdiff_t>(index), NumberOf(item.get()));
    try {
      items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    } catch (...) {
      numbers_.erase(numbers_.begin() + static_cast<std::ptrdiff_t>(index));
      throw;
    }
    version_ = NextVersion();
  }

  static std::uint64_t NextVersion() noexcept {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
  }

  template <class X>
  int IndexOfType() const noexcept {
    if constexpr (IsClassOfItems<X>) {
      for (std::size_t i = 0; i < items_.size(); i++) {
        if (numbers_[i] != 0 && TypeNumberTest<X, T>::Test(numbers_[i], *items_[i])) {
          return static_cast<int>(i);
        }
      }
    } else {
      for (std::size_t i = 0; i < items_.size(); i++) {
        if (DynamicCastCache<X, T>::Cast(items_[i].get()) != nullptr) return static_cast<int>(i);
      }
    }
    return -1;
  }

  static void CheckIndex(int index, int limit) {
    if (index < 0 || index >= limit) ThrowHelper::ArgumentOutOfRangeException_index();
  }

  Items items_;
  // The type number (`TypeNumbers`) of each item, 0 for a null one.
  std::vector<std::uint32_t, PipelineAllocator<std::uint32_t>> numbers_;
  std::uint64_t version_ = 0;
};

}  // namespace Zarodor::Helpers
