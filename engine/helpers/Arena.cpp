#include "engine/helpers/Arena.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>

namespace Zarodor::Helpers {

namespace {

// Memory for one block: blocks of MaxBlockSize are mapped aligned to their size and advised for
// huge pages; the others come from the heap. Under AddressSanitizer every block comes from the
// heap, so the sanitizer sees each one's lifetime.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool HugeBlocks = false;
#else
constexpr bool HugeBlocks = true;
#endif

void* MapHugeBlock() {
  constexpr std::size_t size = Arena::MaxBlockSize;
  // Map twice the size and cut the unaligned ends off.
  void* mapped =
      mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + size - 1) & ~(static_cast<std::uintptr_t>(size) - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  if (const std::uintptr_t tail = start + 2 * size - (aligned + size); tail > 0) {
    munmap(reinterpret_cast<void*>(aligned + size), tail);
  }
  void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  madvise(block, size, MADV_HUGEPAGE);  // only advice: without huge pages it changes nothing
#endif
  return block;
}

void* NewBlock(std::size_t size) {
  if (HugeBlocks && size == Arena::MaxBlockSize) return MapHugeBlock();
  return ::operator new(size);
}

void DeleteBlock(void* memory, std::size_t size) noexcept {
  if (HugeBlocks && size == Arena::MaxBlockSize) {
    munmap(memory, size);
  } else {
    ::operator delete(memory);
  }
}

}  // namespace

void Arena::ReleasePages(void* memory, std::size_t size) noexcept {
  static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(memory);
  // The chunk's header stays readable: the free list runs through it.
  const std::uintptr_t first = (start + sizeof(RecycledChunk) + pageSize - 1) & ~(pageSize - 1);
  const std::uintptr_t last = (start + size) & ~(pageSize - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

namespace {

// Blocks of the standard sizes (FirstBlockSize doubling up to MaxBlockSize) outlive their arena
// here and serve the next documents: taking fresh memory from the system for every document
// costs a page fault per 4 KiB, which dominated the conversion of large documents. At most
// `RetainedLimit` bytes are kept; the rest goes back at once. Shared by all threads.
class BlockPool {
 public:
  static constexpr std::size_t RetainedLimit = 32 * 1024 * 1024;
  static constexpr int SizeClasses = 9;  // 8 KiB .. 2 MiB
  static_assert((Arena::FirstBlockSize << (SizeClasses - 1)) == Arena::MaxBlockSize);

  static BlockPool& Instance() noexcept {
    // Never destroyed, so arenas destroyed during process exit may still return blocks.
    alignas(BlockPool) static unsigned char storage[sizeof(BlockPool)];
    static BlockPool* const pool = ::new (storage) BlockPool();
    return *pool;
  }

  // A block of exactly `size` bytes.
  void* Take(std::size_t size) {
    const int sizeClass = SizeClassOf(size);
    if (sizeClass >= 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (FreeBlock* block = free_[sizeClass]) {
        free_[sizeClass] = block->next;
        retained_ -= size;
        return block;
      }
    }
    return NewBlock(size);
  }

  void Give(void* memory, std::size_t size) noexcept {
    const int sizeClass = SizeClassOf(size);
    if (sizeClass >= 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (retained_ + size <= RetainedLimit) {
        auto* block = static_cast<FreeBlock*>(memory);
        block->next = free_[sizeClass];
        free_[sizeClass] = block;
        retained_ += size;
        return;
      }
    }
    DeleteBlock(memory, size);
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  static int SizeClassOf(std::size_t size) noexcept {
#if defined(__SANITIZE_ADDRESS__)
    (void)size;
    return -1;  // fresh memory every time, so the sanitizer sees each document's lifetime
#else
    for (int sizeClass = 0; sizeClass < SizeClasses; ++sizeClass) {
      if (size == Arena::FirstBlockSize << sizeClass) return sizeClass;
    }
    return -1;
#endif
  }

  std::mutex mutex_;
  FreeBlock* free_[SizeClasses] = {};
  std::size_t retained_ = 0;
};

}  // namespace

ArenaSpareBlocks::~ArenaSpareBlocks() {
  while (void* block = Take()) BlockPool::Instance().Give(block, blockSize_);
}

Arena::~Arena() { Release(); }

// Under AddressSanitizer no block is kept aside, so the sanitizer sees each arena's lifetime.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool KeepsSpareBlocks = false;
#else
constexpr bool KeepsSpareBlocks = true;
#endif

void* Arena::TakeBlock(std::size_t size) {
  if (KeepsSpareBlocks && spares_ != nullptr && size == spares_->BlockSize()) {
    if (void* block = spares_->Take()) return block;
  }
  return BlockPool::Instance().Take(size);
}

void Arena::GiveBlock(BlockHeader* block) noexcept {
  if (KeepsSpareBlocks && spares_ != nullptr && block->size == spares_->BlockSize()) {
    spares_->Give(block);
  } else {
    BlockPool::Instance().Give(block, block->size);
  }
}

Arena::Arena(Arena&& other) noexcept
    : cursor_(std::exchange(other.cursor_, 0)),
      limit_(std::exchange(other.limit_, 0)),
      blocks_(std::exchange(other.blocks_, nullptr)),
      lastDestructor_(std::exchange(other.lastDestructor_, nullptr)),
      nextBlockSize_(std::exchange(other.nextBlockSize_, other.FirstSize())),
      spares_(other.spares_),
      reservedBytes_(std::exchange(other.reservedBytes_, 0)) {
  TakeRecycled(other);
}

void Arena::TakeRecycled(Arena& other) noexcept {
  std::copy(std::begin(other.recycled_), std::end(other.recycled_), recycled_);
  std::fill(std::begin(other.recycled_), std::end(other.recycled_), nullptr);
}

Arena& Arena::operator=(Arena&& other) noexcept {
  if (this != &other) {
    Release();
    cursor_ = std::exchange(other.cursor_, 0);
    limit_ = std::exchange(other.limit_, 0);
    blocks_ = std::exchange(other.blocks_, nullptr);
    lastDestructor_ = std::exchange(other.lastDestructor_, nullptr);
    nextBlockSize_ = std::exchange(other.nextBlockSize_, other.FirstSize());
    spares_ = other.spares_;
    reservedBytes_ = std::exchange(other.reservedBytes_, 0);
    TakeRecycled(other);
  }
  return *this;
}

std::string_view Arena::CopyString(std::string_view text) {
  if (text.empty()) return std::string_view("", 0);  // still followed by a '\0'
  char* chars = AllocateChars(text.size());
  std::memcpy(chars, text.data(), text.size());
  return std::string_view(chars, text.size());
}

void* Arena::AllocateSlow(std::size_t size, std::size_t alignment) {
  constexpr std::size_t header = sizeof(BlockHeader);
  static_assert(header % alignof(std::max_align_t) == 0);
  const std::size_t needed = size + alignment - 1;  // worst-case padding included

  if (needed > nextBlockSize_ / 4) {
    // A block of its own, so the rest of the current block stays in use.
    const std::size_t total = header + needed;
    auto* block = static_cast<BlockHeader*>(NewBlock(total));
    block->next = blocks_;
    block->size = total;
    blocks_ = block;
    reservedBytes_ += total;
    auto start = reinterpret_cast<std::uintptr_t>(block) + header;
    start = (start + (alignment - 1)) & ~(static_cast<std::uintptr_t>(alignment) - 1);
    return reinterpret_cast<void*>(start);
  }

  const std::size_t total = nextBlockSize_;
  if (nextBlockSize_ < MaxSize()) nextBlockSize_ *= 2;
  auto* block = static_cast<BlockHeader*>(TakeBlock(total));
  block->next = blocks_;
  block->size = total;
  blocks_ = block;
  reservedBytes_ += total;
  cursor_ = reinterpret_cast<std::uintptr_t>(block) + header;
  limit_ = reinterpret_cast<std::uintptr_t>(block) + total;
  return Allocate(size, alignment);  // fits: needed <= total / 4
}

void Arena::RunDestructors() noexcept {
  // Flat loop, newest first: no destructor is ever reached through another one.
  for (DestructorRecord* record = lastDestructor_; record != nullptr;) {
    DestructorRecord* previous = record->previous;
    record->destroy(record);
    record = previous;
  }
  lastDestructor_ = nullptr;
  // The destructors above may have recycled storage; it goes with the blocks.
  std::fill(std::begin(recycled_), std::end(recycled_), nullptr);
}

void Arena::Clear() noexcept {
  RunDestructors();
  // The block the cursor is in (a request too large for a block got one of its own, and such
  // blocks sit in the list before the current one too).
  BlockHeader* current = nullptr;
  for (BlockHeader* block = blocks_; block != nullptr;) {
    BlockHeader* next = block->next;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    if (current == nullptr && cursor_ > start && cursor_ <= start + block->size) {
      current = block;
    } else {
      GiveBlock(block);
    }
    block = next;
  }
  blocks_ = current;
  if (current == nullptr) {
    cursor_ = 0;
    limit_ = 0;
    reservedBytes_ = 0;
    return;
  }
  current->next = nullptr;
  cursor_ = reinterpret_cast<std::uintptr_t>(current) + sizeof(BlockHeader);
  reservedBytes_ = current->size;
}

void Arena::Release() noexcept {
  RunDestructors();
  for (BlockHeader* block = blocks_; block != nullptr;) {
    BlockHeader* next = block->next;
    GiveBlock(block);
    block = next;
  }
  blocks_ = nullptr;
  cursor_ = 0;
  limit_ = 0;
  nextBlockSize_ = FirstSize();
  reservedBytes_ = 0;
}

}  // namespace Zarodor::Helpers
