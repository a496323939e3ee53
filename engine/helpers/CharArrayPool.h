#pragma once

#include <atomic>
#include <cstddef>
#include <span>

namespace Zarodor::Helpers {

/// A pool of character arrays shared by every thread (`Shared()`), for builders that outgrow
/// their stack buffer.
///
/// Arrays come in power-of-two lengths from `MinimumLength` to `MaximumPooledLength`; each length
/// keeps at most `ArraysPerBucket` returned arrays. Nothing ever waits: a bucket is guarded by a
/// try-lock, and a thread that finds it taken allocates (rent) or frees (return) instead. Longer
/// requests are allocated at their exact length and freed on return.
class CharArrayPool {
 public:
  static constexpr std::size_t MinimumLength = 16;
  static constexpr std::size_t MaximumPooledLength = std::size_t{1} << 20;
  static constexpr int ArraysPerBucket = 16;

  CharArrayPool() = default;
  ~CharArrayPool();
  CharArrayPool(const CharArrayPool&) = delete;
  CharArrayPool& operator=(const CharArrayPool&) = delete;

  static CharArrayPool& Shared();

  /// An array of at least `minimumLength` characters (its whole length is usable); contents are
  /// unspecified.
  std::span<char> Rent(std::size_t minimumLength);

  /// Gives back an array obtained from `Rent` of this pool.
  void Return(std::span<char> array) noexcept;

 private:
  static constexpr int MinimumShift = 4;  // log2(MinimumLength)
  static constexpr int BucketCount = 20 - MinimumShift + 1;

  struct Bucket {
    std::atomic<bool> busy{false};
    int count = 0;
    char* arrays[ArraysPerBucket] = {};
  };

  static int BucketIndex(std::size_t length) noexcept;

  Bucket buckets_[BucketCount];
};

}  // namespace Zarodor::Helpers
