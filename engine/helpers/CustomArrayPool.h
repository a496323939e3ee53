#pragma once

// A bounded pool of arrays of exactly 4, 8, 16 or 32 elements that never blocks: each size
// class is a stack guarded by a try-lock, and a thread that finds it held does without the pool
// (a rent allocates, a return drops the array). Array contents are neither cleared nor checked.

#include <atomic>
#include <memory>
#include <utility>

namespace Zarodor::Helpers {

template <class T>
class CustomArrayPool {
 public:
  using Array = std::unique_ptr<T[]>;

  class Bucket {
   public:
    explicit Bucket(int size)
        : slots_(std::make_unique<Array[]>(static_cast<std::size_t>(size))), size_(size) {}
    Bucket(const Bucket&) = delete;
    Bucket& operator=(const Bucket&) = delete;

    // A pooled array, or null when the bucket is busy, exhausted or its slot was never filled.
    Array Rent() {
      Array array;
      TryRent(array);
      return array;
    }

    // Hands out a slot: true with its array in `array` (null when the slot was never filled,
    // the caller then makes the array that will fill it); false when the bucket is busy or
    // exhausted, and nothing is owed to it.
    bool TryRent(Array& array) {
      if (!TryEnter()) return false;
      const bool handed = index_ < size_;
      if (handed) {
        array = std::move(slots_[static_cast<std::size_t>(index_)]);
        ++index_;
      }
      Exit();
      return handed;
    }

    // Pools the array, or drops it when the bucket is busy or has handed out nothing.
    void Return(Array array) {
      if (!TryEnter()) return;
      if (index_ > 0) {
        --index_;
        slots_[static_cast<std::size_t>(index_)] = std::move(array);
      }
      Exit();
    }

    // The bucket's try-lock, taken by one compare-exchange and given up by one decrement.
    bool TryEnter() noexcept {
      int expected = 0;
      return lock_.compare_exchange_strong(expected, 1, std::memory_order_acquire,
                                           std::memory_order_relaxed);
    }
    void Exit() noexcept { lock_.fetch_sub(1, std::memory_order_release); }

    // Number of slots handed out (read it only while no other thread uses the bucket).
    int Index() const noexcept { return index_; }
    int Size() const noexcept { return size_; }

   private:
    std::unique_ptr<Array[]> slots_;
    int size_;
    int index_ = 0;
    std::atomic<int> lock_{0};
  };

  CustomArrayPool(int size4, int size8, int size16, int size32)
      : bucket4_(size4), bucket8_(size8), bucket16_(size16), bucket32_(size32) {}
  CustomArrayPool(const CustomArrayPool&) = delete;
  CustomArrayPool& operator=(const CustomArrayPool&) = delete;

  // The bucket for length 4, 8, 16 or 32; null for any other length.
  Bucket* SelectBucket(int length) noexcept {
    switch (length) {
      case 4:
        return &bucket4_;
      case 8:
        return &bucket8_;
      case 16:
        return &bucket16_;
      case 32:
        return &bucket32_;
      default:
        return nullptr;
    }
  }

  // An array of exactly `length` value-initialised or recycled elements.
  Array Rent(int length) {
    if (Bucket* bucket = SelectBucket(length)) {
      if (Array array = bucket->Rent()) return array;
    }
    return std::make_unique<T[]>(static_cast<std::size_t>(length));
  }

  // An array of exactly `length` elements from the pool (recycled, or made now for a slot never
  // filled), or null when the pool has none to hand out: the caller then gets its array
  // elsewhere and does not return it here.
  Array TryRent(int length) {
    Bucket* bucket = SelectBucket(length);
    Array array;
    if (bucket == nullptr || !bucket->TryRent(array)) return nullptr;
    if (array == nullptr) array = std::make_unique<T[]>(static_cast<std::size_t>(length));
    return array;
  }

  // Gives back an array of `length` elements; a length without a bucket drops it.
  void Return(Array array, int length) {
    if (Bucket* bucket = SelectBucket(length)) bucket->Return(std::move(array));
  }

 private:
  Bucket bucket4_;
  Bucket bucket8_;
  Bucket bucket16_;
  Bucket bucket32_;
};

}  // namespace Zarodor::Helpers
