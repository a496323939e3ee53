/*
 * Checks a string builder that writes into a buffer lent by its caller and moves to an array
 * rented from a CharArrayPool once the text outgrows it. The tests observe the hand-over by
 * address: after the builder gives an array up, the next rent from the same size bucket must
 * return the same pointer. The pool is then tested alone for its bucket sizes, its bound per
 * bucket and its use by several threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/helpers/CharArrayPool.h"
#include "engine/helpers/ValueStringBuilder.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

TEST(ValueStringBuilderTest, StaysOnTheCallersBuffer) {
  CharArrayPool pool;
  char buffer[ValueStringBuilder::StackBufferSize];
  ValueStringBuilder builder(buffer, pool);
  builder.Append(std::string(250, 'a'));
  builder.Append('b');
  builder.Append('c', 5);
  EXPECT_EQ(builder.Length(), 256u);
  EXPECT_EQ(builder.PooledArray(), nullptr);
  EXPECT_EQ(builder.AsView().data(), buffer);
  EXPECT_EQ(builder.ToString(), std::string(250, 'a') + "bccccc");
  EXPECT_EQ(builder.Length(), 0u);  // disposed
}

TEST(ValueStringBuilderTest, OutgrowingRentsAndReturnsInToString) {
  CharArrayPool pool;
  char buffer[ValueStringBuilder::StackBufferSize];
  ValueStringBuilder builder(buffer, pool);
  for (int i = 0; i < 300; i++) builder.Append(static_cast<char>('0' + i % 10));
  // Kept for its address only: ToString below gives the array back, so the pointer is compared
  // afterwards but not read through.
  const char* rented = builder.PooledArray();
  ASSERT_NE(rented, nullptr);
  EXPECT_GE(builder.Capacity(), 512u);
  std::string text = builder.ToString();
  ASSERT_EQ(text.size(), 300u);
  EXPECT_EQ(text.substr(0, 12), "012345678901");
  EXPECT_EQ(text.back(), '9');
  EXPECT_EQ(builder.PooledArray(), nullptr);
  // The array went back to the pool: the next rent of that size gets it.
  std::span<char> again = pool.Rent(512);
  EXPECT_EQ(again.data(), rented);
  pool.Return(again);
}

TEST(ValueStringBuilderTest, GrowingAgainReturnsThePreviousArray) {
  CharArrayPool pool;
  char buffer[ValueStringBuilder::StackBufferSize];
  ValueStringBuilder builder(buffer, pool);
  builder.Append(std::string(300, 'x'));
  const char* first = builder.PooledArray();
  EXPECT_EQ(builder.Capacity(), 512u);
  builder.Append(std::string(2000, 'y'));  // larger of 2300 and 1024
  EXPECT_GE(builder.Capacity(), 2300u);
  // Positions 298 and 299 hold the last two 'x', 300 and 301 the first two 'y', so the old text
  // was copied before its array was returned.
  EXPECT_EQ(builder.AsView().substr(298, 4), "xxyy");
  std::span<char> reused = pool.Rent(512);
  EXPECT_EQ(reused.data(), first);
  pool.Return(reused);
}

TEST(ValueStringBuilderTest, EditingTheEnd) {
  char buffer[ValueStringBuilder::StackBufferSize];
  ValueStringBuilder builder(buffer);
  builder.Append("a-b-");
  EXPECT_EQ(builder[builder.Length() - 1], '-');
  builder.SetLength(builder.Length() - 1);
  builder[0] = 'A';
  EXPECT_EQ(builder.ToString(), "A-b");
}

TEST(ValueStringBuilderTest, DestructorReturnsAnUnfinishedBuilder) {
  CharArrayPool pool;
  const char* rented;
  {
    // 100 characters cannot fit in 16, so the builder must rent. It goes out of scope without
    // ToString, which leaves the return to the destructor, while the pool declared outside is
    // still alive.
    char buffer[16];
    ValueStringBuilder builder(buffer, pool);
    builder.Append(std::string(100, 'q'));
    rented = builder.PooledArray();
    ASSERT_NE(rented, nullptr);
  }
  std::span<char> again = pool.Rent(100);
  EXPECT_EQ(again.data(), rented);
  pool.Return(again);
}

TEST(CharArrayPoolTest, LengthsAndReuse) {
  CharArrayPool pool;
  struct Case {
    std::size_t request, length;
  };
  const Case cases[] = {
      {0, 16},
      {1, 16},
      {16, 16},
      {17, 32},
      {512, 512},
      {513, 1024},
      {CharArrayPool::MaximumPooledLength, CharArrayPool::MaximumPooledLength},
      {CharArrayPool::MaximumPooledLength + 1, CharArrayPool::MaximumPooledLength + 1}};
  for (const Case& c : cases) {
    std::span<char> array = pool.Rent(c.request);
    EXPECT_EQ(array.size(), c.length) << c.request;
    array[array.size() - 1] = 'x';  // the whole length is writable
    pool.Return(array);
  }
  // Requests of 100 and 128 both fall in the bucket of length 128, so the second rent gets the
  // array just returned.
  std::span<char> a = pool.Rent(100);
  pool.Return(a);
  std::span<char> b = pool.Rent(128);
  EXPECT_EQ(b.data(), a.data());
  pool.Return(b);
}

TEST(CharArrayPoolTest, BucketsAreBoundedAndThreadSafe) {
  CharArrayPool pool;
  // More returns than a bucket keeps: the surplus is freed (checked by the leak sanitizer).
  std::vector<std::span<char>> arrays;
  for (int i = 0; i < CharArrayPool::ArraysPerBucket + 5; i++) arrays.push_back(pool.Rent(64));
  for (auto array : arrays) pool.Return(array);

  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++) {
    threads.emplace_back([&pool, t] {
      for (int i = 0; i < 2000; i++) {
        char buffer[32];
        ValueStringBuilder builder(buffer, pool);
        // Lengths run from 40 to 339, over the 32-character buffer, so every round rents. Each
        // thread writes its own letter: an array handed to two threads at once could show up as a
        // foreign letter in the text.
        builder.Append(static_cast<char>('a' + t), static_cast<std::size_t>(40 + i % 300));
        std::string text = builder.ToString();
        ASSERT_EQ(text.find_first_not_of(static_cast<char>('a' + t)), std::string::npos);
      }
    });
  }
  for (auto& thread : threads) thread.join();
}

}  // namespace
}  // namespace ZarodorTests
