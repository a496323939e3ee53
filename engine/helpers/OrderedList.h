#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/helpers/DynamicTypeCache.h"
#include "engine/helpers/PipelineMemory.h"
#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Helpers {

/// An ordered list of owned pipeline items (parsers, extensions, object renderers) that can also
/// be edited by the items' run-time type: find, insert before or after, replace, add once.
///
/// "An item of type X" means an item whose dynamic type is X or derives from X (a dynamic_cast
/// test); "exactly of type X" compares typeid. Both are decided once per dynamic type and then
/// read from a table (`DynamicTypeCache`), since a pipeline and each of its renderers are set
/// up by many searches. Every type search walks from index 0 and stops at the first hit, and
/// only one item is ever inserted, replaced or added.
///
/// Items are owned (`std::unique_ptr<T>`); the indexer and the searches hand out plain pointers
/// that stay valid while the item is in the list. Operations that may decline to insert take
/// the new item by rvalue reference and move from it only when they insert it, so the caller
/// keeps an item that was not taken (e.g. `if (!list.InsertBefore<X>(std::move(p)))
/// list.Add(std::move(p));`).
template <class T>
class OrderedList {
  static_assert(std::has_virtual_destructor_v<T>,
                "items are found by dynamic type and deleted through T");

 public:
  using value_type = std::unique_ptr<T>;
  // Made with the pipeline's objects, from the same memory (`PipelineMemory`).
  using Items = std::vector<std::unique_ptr<T>, PipelineAllocator<std::unique_ptr<T>>>;
  using iterator = typename Items::iterator;
  using const_iterator = typename Items::const_iterator;

  OrderedList() = default;
  OrderedList(OrderedList&&) noexcept = default;
  OrderedList& operator=(OrderedList&&) noexcept = default;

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
  void Reserve(std::size_t count) { items_.reserve(count); }

  iterator begin() noexcept { return items_.begin(); }
  iterator end() noexcept { return items_.end(); }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }

  /// Appends `item` and returns it.
  template <class U>
  requires std::derived_from<U, T> U* Add(std::unique_ptr<U> item) {
    U* added = item.get();
    items_.push_back(std::move(item));
    return added;
  }

  /// Inserts `item` at `index` (0 to Count()); ArgumentOutOfRangeException "index" otherwise.
  template <class U>
  requires std::derived_from<U, T> U* Insert(int index, std::unique_ptr<U> item) {
    CheckIndex(index, Count() + 1);
    U* inserted = item.get();
    items_.insert(items_.begin() + index, std::move(item));
    return inserted;
  }

  /// Removes the item at `index` and hands it to the caller.
  std::unique_ptr<T> RemoveAt(int index) {
    CheckIndex(index, Count());
    std::unique_ptr<T> removed = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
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

  void Clear() noexcept { items_.clear(); }

  // --- Operations by type --------------------------------------------------------------------

  /// The first item of type X (X or derived), or null.
  template <class X>
  X* Find() const noexcept {
    for (const auto& item : items_) {
      if (auto* found = AsType<X>(item.get())) return found;
    }
    return nullptr;
  }

  /// The first item exactly of type X (a derived type does not count), or null.
  template <class X>
  X* FindExact() const noexcept {
    for (const auto& item : items_) {
      if (item != nullptr && DynamicTypeCache<X, T, TypeTestKind::Exactly>::Test(*item)) {
        return static_cast<X*>(item.get());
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
    items_.insert(items_.begin() + index, std::move(item));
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
    items_.insert(items_.begin() + index + 1, std::move(item));
    return true;
  }

  /// Appends a default-constructed X unless some item is of type X already.
  template <class X>
  requires std::derived_from<X, T> && std::default_initializable<X>
  void AddIfNotAlready() {
    if (!Contains<X>()) items_.push_back(std::make_unique<X>());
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
    if (!Contains<X>()) items_.push_back(std::move(instance));
  }

  /// Replaces the first item of type X (destroying it) by `replacement` at the same index and
  /// returns true; false (nothing changes, `replacement` stays with the caller) when there is
  /// none.
  template <class X, class U>
  requires std::derived_from<U, T>
  bool Replace(std::unique_ptr<U>&& replacement) {
    const int index = IndexOfType<X>();
    if (index < 0) return false;
    items_[static_cast<std::size_t>(index)] = std::move(replacement);
    return true;
  }

  /// `Replace`, or when nothing was replaced, append. Returns whether an item was replaced.
  template <class X, class U>
  requires std::derived_from<U, T>
  bool ReplaceOrAdd(std::unique_ptr<U>&& newItem) {
    if (Replace<X>(std::move(newItem))) return true;
    items_.push_back(std::move(newItem));
    return false;
  }

 private:
  // `item` as an X, or null. A class built on T is tested through the table and reached by a
  // static cast; other types (an interface beside T) by a cross-cast remembered per type.
  template <class X>
  static X* AsType(T* item) noexcept {
    if constexpr (std::is_base_of_v<T, X> && requires { static_cast<X*>(item); }) {
      return item != nullptr && DynamicTypeCache<X, T>::Test(*item) ? static_cast<X*>(item)
                                                                    : nullptr;
    } else {
      return DynamicCastCache<X, T>::Cast(item);
    }
  }

  template <class X>
  int IndexOfType() const noexcept {
    for (std::size_t i = 0; i < items_.size(); i++) {
      if (AsType<X>(items_[i].get()) != nullptr) return static_cast<int>(i);
    }
    return -1;
  }

  static void CheckIndex(int index, int limit) {
    if (index < 0 || index >= limit) ThrowHelper::ArgumentOutOfRangeException_index();
  }

  Items items_;
};

}  // namespace Zarodor::Helpers
