#include "engine/helpers/Arena.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>

namespace Zarodor::Helpers {

namespace {

// Blocks of the standard sizes (FirstBlockSize doubling up to MaxBlockSize) outlive their arena
// here and serve the next documents: taking fresh memory from the system for every document
// costs a page fault per 4 KiB, which dominated the conversion of large documents. At most
// `RetainedLimit` bytes are kept; the rest goes back at once. Shared by all threads.
class BlockPool {
 public:
  static constexpr std::size_t RetainedLimit = 32 * 1024 * 1024;
  static constexpr int SizeClasses = 8;  // 8 KiB .. 1 MiB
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
    return ::operator new(size);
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
    ::operator delete(memory);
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

Arena::~Arena() { Release(); }

Arena::Arena(Arena&& other) noexcept
    : cursor_(std::exchange(other.cursor_, 0)),
      limit_(std::exchange(other.limit_, 0)),
      blocks_(std::exchange(other.blocks_, nullptr)),
      lastDestructor_(std::exchange(other.lastDestructor_, nullptr)),
      nextBlockSize_(std::exchange(other.nextBlockSize_, FirstBlockSize)),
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
    nextBlockSize_ = std::exchange(other.nextBlockSize_, FirstBlockSize);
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
    auto* block = static_cast<BlockHeader*>(::operator new(total));
    block->next = blocks_;
    block->size = total;
    blocks_ = block;
    reservedBytes_ += total;
    auto start = reinterpret_cast<std::uintptr_t>(block) + header;
    start = (start + (alignment - 1)) & ~(static_cast<std::uintptr_t>(alignment) - 1);
    return reinterpret_cast<void*>(start);
  }

  const std::size_t total = nextBlockSize_;
  if (nextBlockSize_ < MaxBlockSize) nextBlockSize_ *= 2;
  auto* block = static_cast<BlockHeader*>(BlockPool::Instance().Take(total));
  block->next = blocks_;
  block->size = total;
  blocks_ = block;
  reservedBytes_ += total;
  cursor_ = reinterpret_cast<std::uintptr_t>(block) + header;
  limit_ = reinterpret_cast<std::uintptr_t>(block) + total;
  return Allocate(size, alignment);  // fits: needed <= total / 4
}

void Arena::Release() noexcept {
  // Flat loop, newest first: no destructor is ever reached through another one.
  for (DestructorRecord* record = lastDestructor_; record != nullptr;) {
    DestructorRecord* previous = record->previous;
    record->destroy(record);
    record = previous;
  }
  lastDestructor_ = nullptr;
  // The destructors above may have recycled storage; it goes with the blocks.
  std::fill(std::begin(recycled_), std::end(recycled_), nullptr);
  for (BlockHeader* block = blocks_; block != nullptr;) {
    BlockHeader* next = block->next;
    BlockPool::Instance().Give(block, block->size);
    block = next;
  }
  blocks_ = nullptr;
  cursor_ = 0;
  limit_ = 0;
  nextBlockSize_ = FirstBlockSize;
  reservedBytes_ = 0;
}

}  // namespace Zarodor::Helpers
