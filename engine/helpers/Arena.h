#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Zarodor::Helpers {

/// True for a type whose destructor may be skipped when it lives in an arena: every member of
/// the whole class chain is trivially destructible, and anything else it may come to hold is
/// itself arena-owned. Specialise it for the exact type (a derived type does not inherit it), so
/// a type that adds an owning member keeps its destructor. Such objects cost no destructor record
/// and are not touched again when the arena goes.
template <class T>
inline constexpr bool ArenaSkipsDestructor = false;

class Arena;

/// Spare blocks of one size, shared by the arenas of one owner on one thread: an arena made with
/// it takes its blocks from here before the process-wide pool and gives them back here, so arenas
/// that come and go often take no lock and reuse memory still in the cache. What it holds goes to
/// the pool when it is destroyed, which must come after its arenas.
class ArenaSpareBlocks {
 public:
  /// For blocks of `blockSize` bytes (a power of two, at least 64).
  explicit ArenaSpareBlocks(std::size_t blockSize) noexcept : blockSize_(blockSize) {}
  ~ArenaSpareBlocks();
  ArenaSpareBlocks(const ArenaSpareBlocks&) = delete;
  ArenaSpareBlocks& operator=(const ArenaSpareBlocks&) = delete;

  std::size_t BlockSize() const noexcept { return blockSize_; }

 private:
  friend class Arena;
  struct FreeBlock {
    FreeBlock* next;
  };
  // A spare block, or null.
  void* Take() noexcept {
    FreeBlock* block = free_;
    if (block != nullptr) free_ = block->next;
    return block;
  }
  void Give(void* memory) noexcept { free_ = ::new (memory) FreeBlock{free_}; }

  FreeBlock* free_ = nullptr;
  const std::size_t blockSize_;
};

/// Per-document bump allocator.
///
/// Memory comes from blocks that grow geometrically (first block `FirstBlockSize`, doubling up to
/// `MaxBlockSize`); requests too large for a block get a block of their own. Blocks of
/// `MaxBlockSize` are aligned to it and offered to the kernel for transparent huge pages, so a
/// large document touches one page per block instead of 512 (where huge pages are off, nothing
/// changes; where they are on, at most one such block is resident beyond what is used). Nothing is
/// freed one by one: everything goes when the arena is destroyed. Blocks of the standard sizes then
/// go to a small process-wide pool (thread-safe, bounded) that later arenas take them from.
///
/// `New<T>(args...)` constructs a T in place. When T is not trivially destructible (and not marked
/// `ArenaSkipsDestructor`) the arena remembers a destructor record next to the object and, when the
/// arena itself is destroyed, runs the destructors in reverse order of construction from one flat
/// loop. Objects must therefore not destroy each other: a tree whose nodes live here links them
/// with plain pointers and each node's destructor releases only what the node itself holds, so
/// freeing a tree of any depth never recurses.
///
/// Strings made during a parse are copied with `CopyString` or built in place in a buffer from
/// `AllocateChars`; both are followed by a '\0', so scanners may read one character past the end.
///
/// Not thread-safe: one arena serves one document on one thread. Move-only; a moved-from arena
/// is empty and may be reused. Objects told where they live (`PlacedInArena`) keep the arena's
/// address, so move an arena only while it holds none of them.
class Arena {
 public:
  static constexpr std::size_t FirstBlockSize = 8 * 1024;
  static constexpr std::size_t MaxBlockSize = 2 * 1024 * 1024;

  /// No memory is taken until the first allocation.
  Arena() noexcept = default;
  /// An arena whose blocks all hold `spares.BlockSize()` bytes and come from `spares`, and go
  /// back there (but those of a request too large for one).
  explicit Arena(ArenaSpareBlocks& spares) noexcept
      : nextBlockSize_(spares.BlockSize()), spares_(&spares) {}
  ~Arena();

  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  Arena(Arena&& other) noexcept;
  Arena& operator=(Arena&& other) noexcept;

  /// Raw storage of `size` bytes aligned to `alignment` (a power of two). Lives as long as the
  /// arena; no destructor is run for it.
  void* Allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
    if (size == 0) size = 1;  // distinct addresses, and never the empty arena's null cursor
    auto p = (cursor_ + (alignment - 1)) & ~(static_cast<std::uintptr_t>(alignment) - 1);
    if (p <= limit_ && size <= limit_ - p) {
      cursor_ = p + size;
      return reinterpret_cast<void*>(p);
    }
    return AllocateSlow(size, alignment);
  }

  /// Constructs a T in arena memory and returns it. Non-trivially-destructible objects are
  /// destroyed when the arena is, most recently constructed first. If the constructor throws,
  /// nothing is recorded (the bytes are simply not reused).
  ///
  /// An object with a member `PlacedInArena(Arena&)` is told where it lives right after its
  /// construction, so it can take what it later needs from this arena.
  template <class T, class... A>
  T* New(A&&... args) {
    static_assert(!std::is_array_v<T>, "Arena::New makes single objects");
    if constexpr (std::is_trivially_destructible_v<T> || ArenaSkipsDestructor<T>) {
      void* mem = Allocate(sizeof(T), alignof(T));
      T* object = ::new (mem) T(std::forward<A>(args)...);
      if constexpr (requires { object->PlacedInArena(*this); }) object->PlacedInArena(*this);
      return object;
    } else {
      // The record sits directly before the object, so the thunk finds the object from it.
      constexpr std::size_t align =
          alignof(T) > alignof(DestructorRecord) ? alignof(T) : alignof(DestructorRecord);
      constexpr std::size_t offset = (sizeof(DestructorRecord) + align - 1) & ~(align - 1);
      auto* mem = static_cast<char*>(Allocate(offset + sizeof(T), align));
      T* object = ::new (mem + offset) T(std::forward<A>(args)...);
      auto* record = ::new (mem + offset - sizeof(DestructorRecord))
          DestructorRecord{&DestroyThunk<T>, lastDestructor_};
      lastDestructor_ = record;
      if constexpr (requires { object->PlacedInArena(*this); }) object->PlacedInArena(*this);
      return object;
    }
  }

  /// Copies `text` into the arena, followed by a '\0'. The empty text costs nothing.
  std::string_view CopyString(std::string_view text);

  /// A writable buffer of `length` characters followed by a '\0' at [length], for a string that
  /// is built in place. Its contents are unspecified until written.
  char* AllocateChars(std::size_t length) {
    auto* chars = static_cast<char*>(Allocate(length + 1, 1));
    chars[length] = '\0';
    return chars;
  }

  /// Storage of `size` bytes (at least 2 * sizeof(void*), a multiple of alignof(max_align_t))
  /// for an array that is given back with `Recycle` before the arena goes: one recycled at the
  /// same size is reused first, while its memory is still in the cache.
  void* AllocateRecyclable(std::size_t size) {
    const int sizeClass = RecycleClassOf(size);
    if (RecycledChunk* chunk = recycled_[sizeClass]; chunk != nullptr && chunk->size == size)
        [[likely]] {
      recycled_[sizeClass] = chunk->next;
      return chunk;
    }
    return Allocate(size);
  }

  /// Takes back storage from `AllocateRecyclable(size)` for the next request of that size. The
  /// pages of a large one go back to the system until it is taken again: an array that doubled
  /// to hold one huge block would otherwise leave as much memory again behind it, never reused.
  void Recycle(void* memory, std::size_t size) noexcept {
    if (size >= ReleasedRecycleSize) [[unlikely]]
      ReleasePages(memory, size);
    const int sizeClass = RecycleClassOf(size);
    recycled_[sizeClass] = ::new (memory) RecycledChunk{recycled_[sizeClass], size};
  }

  /// Destroys every object (newest first, as the destructor does) and makes the memory
  /// reusable: the block being filled stays and is filled again from its start, the others go
  /// back to the pool. For an arena of short-lived objects that is emptied again and again, so
  /// each round reuses memory that is still in the cache. Nothing made before may be used again.
  void Clear() noexcept;

  /// Destroys every object and gives every block back, as the destructor does; the arena is
  /// then empty and may be used again.
  void Reset() noexcept { Release(); }

  /// The bytes left in the block being filled.
  std::size_t Room() const noexcept { return limit_ - cursor_; }

  /// Total bytes of the blocks taken from the system so far (for diagnostics and tests).
  std::size_t ReservedBytes() const noexcept { return reservedBytes_; }

 private:
  struct DestructorRecord {
    void (*destroy)(DestructorRecord*) noexcept;
    DestructorRecord* previous;
  };

  struct BlockHeader {
    BlockHeader* next;
    std::size_t size;  // whole allocation, header included
  };

  struct RecycledChunk {
    RecycledChunk* next;
    std::size_t size;
  };

  // Free lists by the bit width of the size; a list holds chunks of one size in practice (the
  // line arrays double), and a chunk of another size is simply not taken.
  static constexpr int RecycleClasses = 32;
  static int RecycleClassOf(std::size_t size) noexcept {
    const int width = std::bit_width(size);
    return width < RecycleClasses ? width : RecycleClasses - 1;
  }

  template <class T>
  static void DestroyThunk(DestructorRecord* record) noexcept {
    auto* object =
        std::launder(reinterpret_cast<T*>(reinterpret_cast<char*>(record) + sizeof(*record)));
    object->~T();
  }

  // Recycled storage from this size on gives its pages back (`ReleasePages`).
  static constexpr std::size_t ReleasedRecycleSize = std::size_t{64} << 10;
  // Gives the whole pages of [memory + chunk header, memory + size) back to the system; they
  // read as zeros when touched again.
  static void ReleasePages(void* memory, std::size_t size) noexcept;

  std::size_t FirstSize() const noexcept {
    return spares_ != nullptr ? spares_->BlockSize() : FirstBlockSize;
  }
  std::size_t MaxSize() const noexcept {
    return spares_ != nullptr ? spares_->BlockSize() : MaxBlockSize;
  }
  void* AllocateSlow(std::size_t size, std::size_t alignment);
  void* TakeBlock(std::size_t size);
  void GiveBlock(BlockHeader* block) noexcept;
  void TakeRecycled(Arena& other) noexcept;
  void RunDestructors() noexcept;
  void Release() noexcept;

  std::uintptr_t cursor_ = 0;  // next free byte of the current block
  std::uintptr_t limit_ = 0;   // one past the current block's last byte
  BlockHeader* blocks_ = nullptr;
  DestructorRecord* lastDestructor_ = nullptr;
  RecycledChunk* recycled_[RecycleClasses] = {};
  std::size_t nextBlockSize_ = FirstBlockSize;
  // With spare blocks, every block has their size.
  ArenaSpareBlocks* spares_ = nullptr;
  std::size_t reservedBytes_ = 0;
};

}  // namespace Zarodor::Helpers
