#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <vector>

#include "engine/helpers/Arena.h"

namespace Zarodor::Helpers {

/// Memory for the objects a pipeline and its renderers are made of (parsers, extensions, object
/// renderers): an arena that they are carved from one after another while a `Scope` of it is
/// open on the thread, and that goes back at once when the last of them is deleted. Building a
/// pipeline for every file then costs a bump of a pointer per object instead of a heap
/// allocation and a free each, and the blocks come back warm from the arena's pool.
///
/// Each object carries its memory's address just before it, so it may be deleted on any thread
/// and in any order, outlive the pipeline (an item taken out of its list and kept), or come from
/// the heap (made while no scope is open): deleting it only counts it out of its memory. Objects
/// are carved only on the thread whose scope is open, so the arena needs no lock; only the count
/// is shared.
class PipelineMemory {
 public:
  /// New memory, held by the caller until `Release`.
  static PipelineMemory* Create() { return new PipelineMemory(); }

  /// Gives up the caller's hold; the memory goes once no object lives in it either.
  void Release() noexcept {
    if (uses_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  /// Makes `memory` the one that pipeline objects come from on this thread while the scope is
  /// open (null: the heap); the one open before comes back at its end.
  class Scope {
   public:
    explicit Scope(PipelineMemory* memory) noexcept : previous_(current_) { current_ = memory; }
    ~Scope() { current_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    PipelineMemory* previous_;
  };

  /// Storage for a pipeline object of `size` bytes: from the memory of the open scope, else from
  /// the heap.
  static void* Allocate(std::size_t size) {
    PipelineMemory* memory = current_;
    if (memory == nullptr) {
      auto* header = static_cast<Header*>(::operator new(sizeof(Header) + size));
      header->Memory = nullptr;
      return header + 1;
    }
    auto* header = static_cast<Header*>(memory->arena_.Allocate(sizeof(Header) + size));
    header->Memory = memory;
    memory->uses_.fetch_add(1, std::memory_order_relaxed);
    return header + 1;
  }

  /// Takes back storage from `Allocate`.
  static void Free(void* object) noexcept {
    if (object == nullptr) return;
    Header* header = static_cast<Header*>(object) - 1;
    if (header->Memory == nullptr) {
      ::operator delete(header);
    } else {
      header->Memory->Release();
    }
  }

 private:
  // Keeps the object after it aligned as the heap would.
  struct alignas(alignof(std::max_align_t)) Header {
    PipelineMemory* Memory;
  };

  PipelineMemory() noexcept = default;
  ~PipelineMemory() = default;

  static inline thread_local PipelineMemory* current_ = nullptr;

  Arena arena_;
  // The creator's hold and one per object carved here.
  std::atomic<long> uses_{1};
};

/// An allocator for the containers pipeline objects hold (opening characters, item lists,
/// character maps): their storage comes from the open `PipelineMemory::Scope` like the objects.
template <class T>
class PipelineAllocator {
 public:
  using value_type = T;

  PipelineAllocator() noexcept = default;
  template <class U>
  PipelineAllocator(const PipelineAllocator<U>&) noexcept {}  // NOLINT: converts as std's does

  T* allocate(std::size_t count) {
    static_assert(alignof(T) <= alignof(std::max_align_t), "no over-aligned elements");
    if (count > (std::size_t{0} - 1) / 2 / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(PipelineMemory::Allocate(count * sizeof(T)));
  }
  void deallocate(T* elements, std::size_t) noexcept { PipelineMemory::Free(elements); }

  template <class U>
  bool operator==(const PipelineAllocator<U>&) const noexcept {
    return true;
  }
};

/// A vector of a pipeline object, kept in the pipeline's memory.
template <class T>
using PipelineVector = std::vector<T, PipelineAllocator<T>>;

/// Base of the classes whose objects make up a pipeline: `new` carves them from the open
/// `PipelineMemory::Scope` (engine/helpers/PipelineMemory.h). A class may have it more than
/// once among its bases; its operators are found the same through each.
class PipelineObject {
 public:
  static void* operator new(std::size_t size) { return PipelineMemory::Allocate(size); }
  static void operator delete(void* object) noexcept { PipelineMemory::Free(object); }
  // Over-aligned classes come from the heap as usual.
  static void* operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
  }
  static void operator delete(void* object, std::align_val_t alignment) noexcept {
    ::operator delete(object, alignment);
  }

 protected:
  PipelineObject() = default;
  ~PipelineObject() = default;
};

}  // namespace Zarodor::Helpers
