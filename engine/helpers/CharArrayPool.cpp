/*
 * Lends out power-of-two character arrays and keeps returned ones for reuse, one stack per length.
 * Both directions find the bucket from the length alone, so an array must come back with the full
 * span it was rented with. The busy flag is held only around the push or pop; heap calls happen
 * outside it.
 */
#include "engine/helpers/CharArrayPool.h"

#include <bit>
#include <memory>

namespace Zarodor::Helpers {

namespace {

char* AllocateArray(std::size_t length) {
  return std::make_unique_for_overwrite<char[]>(length).release();
}

void FreeArray(char* array) noexcept { std::unique_ptr<char[]> owner(array); }

}  // namespace

static_assert(CharArrayPool::MinimumLength == std::size_t{1} << 4);

CharArrayPool::~CharArrayPool() {
  for (Bucket& bucket : buckets_) {
    for (int i = 0; i < bucket.count; i++) FreeArray(bucket.arrays[i]);
  }
}

CharArrayPool& CharArrayPool::Shared() {
  static CharArrayPool pool;
  return pool;
}

int CharArrayPool::BucketIndex(std::size_t length) noexcept {
  if (length < MinimumLength || length > MaximumPooledLength || !std::has_single_bit(length)) {
    return -1;
  }
  // Indexes run from 0 for 16 up to 16 for 2^20; 64 has six trailing zeros and gives 2.
  return std::countr_zero(length) - MinimumShift;
}

std::span<char> CharArrayPool::Rent(std::size_t minimumLength) {
  if (minimumLength > MaximumPooledLength) {
    return {AllocateArray(minimumLength), minimumLength};
  }
  // Rounds up, so 100 becomes 128 and 0 becomes 16; BucketIndex therefore cannot give -1 here.
  const std::size_t length =
      std::bit_ceil(minimumLength < MinimumLength ? MinimumLength : minimumLength);
  Bucket& bucket = buckets_[BucketIndex(length)];
  char* array = nullptr;
  // A previous value of false means this thread now holds the bucket. Acquire pairs with the
  // release store, making the last holder's changes visible.
  if (!bucket.busy.exchange(true, std::memory_order_acquire)) {
    if (bucket.count > 0) array = bucket.arrays[--bucket.count];
    bucket.busy.store(false, std::memory_order_release);
  }
  if (array == nullptr) array = AllocateArray(length);
  return {array, length};
}

void CharArrayPool::Return(std::span<char> array) noexcept {
  if (array.data() == nullptr) return;
  const int index = BucketIndex(array.size());
  if (index >= 0) {
    Bucket& bucket = buckets_[index];
    if (!bucket.busy.exchange(true, std::memory_order_acquire)) {
      const bool kept = bucket.count < ArraysPerBucket;
      if (kept) bucket.arrays[bucket.count++] = array.data();
      bucket.busy.store(false, std::memory_order_release);
      if (kept) return;
    }
  }
  // Reached for an unpooled length, a full bucket or a bucket held by another thread.
  FreeArray(array.data());
}

}  // namespace Zarodor::Helpers
