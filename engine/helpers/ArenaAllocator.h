#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/helpers/Arena.h"

namespace Zarodor::Helpers {

/// A standard allocator over a document's arena, or over the heap when it has no arena (a
/// container made outside any document). Arrays of a size the arena can recycle are given back
/// to it on release, so a growing container reuses its earlier buffers; the rest simply stays
/// until the arena goes. A container using it must not outlive its arena.
///
/// Move assignment and swap carry the allocator along, so a member container can be given its
/// arena once the owning object knows it (`PlacedInArena`).
template <class T>
class ArenaAllocator {
 public:
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::false_type;

  ArenaAllocator() noexcept = default;
  explicit ArenaAllocator(Arena* arena) noexcept : arena_(arena) {}
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>& other) noexcept : arena_(other.GetArena()) {}

  /// The arena, or null for the heap.
  Arena* GetArena() const noexcept { return arena_; }

  T* allocate(std::size_t count) {
    const std::size_t size = count * sizeof(T);
    if (arena_ == nullptr) return std::allocator<T>().allocate(count);
    if (Recyclable(size)) return static_cast<T*>(arena_->AllocateRecyclable(size));
    return static_cast<T*>(arena_->Allocate(size, alignof(T)));
  }

  void deallocate(T* pointer, std::size_t count) noexcept {
    const std::size_t size = count * sizeof(T);
    if (arena_ == nullptr) {
      std::allocator<T>().deallocate(pointer, count);
    } else if (Recyclable(size)) {
      arena_->Recycle(pointer, size);
    }
  }

  /// A copied container starts on the heap, independent of this one's arena.
  ArenaAllocator select_on_container_copy_construction() const noexcept { return ArenaAllocator(); }

  template <class U>
  bool operator==(const ArenaAllocator<U>& other) const noexcept {
    return arena_ == other.GetArena();
  }

 private:
  // What `Arena::AllocateRecyclable` accepts.
  static constexpr bool Recyclable(std::size_t size) noexcept {
    return alignof(T) <= alignof(std::max_align_t) && size >= 2 * sizeof(void*) &&
           size % alignof(std::max_align_t) == 0;
  }

  Arena* arena_ = nullptr;
};

}  // namespace Zarodor::Helpers
