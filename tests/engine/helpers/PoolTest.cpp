/*
 * Checks two stores that hand out used objects again: CustomArrayPool for arrays of fixed lengths
 * and ObjectCache for single objects. Both are first driven from one thread, where comparing
 * addresses shows that an object came back, and then by eight threads that look for an object
 * given to two takers at once. They differ in order: a pool bucket gives back the array returned
 * last, the cache the instance released first. They also differ in who cleans up: the cache resets
 * an instance on release, while the pool tests expect no clearing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "engine/helpers/CustomArrayPool.h"
#include "engine/helpers/ObjectCache.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

TEST(CustomArrayPool, ReturnedArrayIsRentedAgain) {
  CustomArrayPool<int> pool(2, 2, 2, 2);
  CustomArrayPool<int>::Bucket* bucket = pool.SelectBucket(8);
  ASSERT_NE(bucket, nullptr);
  auto first = pool.Rent(8);
  ASSERT_NE(first, nullptr);
  // The bucket had no array to give, yet the rent moved its index from 0 to 1. That opens the slot
  // into which the return below puts the array.
  EXPECT_EQ(bucket->Index(), 1);
  int* address = first.get();
  pool.Return(std::move(first), 8);
  EXPECT_EQ(bucket->Index(), 0);
  auto again = pool.Rent(8);
  EXPECT_EQ(again.get(), address);
}

TEST(CustomArrayPool, OnlyFourSizeClasses) {
  CustomArrayPool<int> pool(2, 2, 2, 2);
  for (int length : {4, 8, 16, 32}) EXPECT_NE(pool.SelectBucket(length), nullptr);
  // Lengths next to a size class are not rounded up: 7 does not use the bucket for 8.
  for (int length : {0, 1, 5, 7, 9, 64}) EXPECT_EQ(pool.SelectBucket(length), nullptr);
  // Other lengths are allocated on demand and dropped on return.
  auto five = pool.Rent(5);
  EXPECT_NE(five, nullptr);
  pool.Return(std::move(five), 5);
  // Had the array of 5 gone into some bucket, or its rent counted there, an index would have
  // moved.
  for (int length : {4, 8, 16, 32}) EXPECT_EQ(pool.SelectBucket(length)->Index(), 0);
}

// A rent reads the slot at the index and moves the index up; a return moves it down and stores
// there. At the full size there is nothing to rent, at 0 there is no room to return.
TEST(CustomArrayPool, BucketIsABoundedStack) {
  CustomArrayPool<int>::Bucket bucket(2);
  // A fresh bucket holds nothing: the first two rents pass over empty slots.
  EXPECT_EQ(bucket.Rent(), nullptr);
  EXPECT_EQ(bucket.Rent(), nullptr);
  EXPECT_EQ(bucket.Index(), 2);
  EXPECT_EQ(bucket.Rent(), nullptr);  // exhausted
  EXPECT_EQ(bucket.Index(), 2);
  auto a = std::make_unique<int[]>(4);
  auto b = std::make_unique<int[]>(4);
  auto c = std::make_unique<int[]>(4);
  int* aAddress = a.get();
  int* bAddress = b.get();
  bucket.Return(std::move(a));  // slot 1
  bucket.Return(std::move(b));  // slot 0
  bucket.Return(std::move(c));  // index 0: dropped
  EXPECT_EQ(bucket.Index(), 0);
  // Index 0 now holds b, the array returned last, and index 1 holds a. Each rented array dies at
  // the end of its statement, so only the addresses are compared.
  EXPECT_EQ(bucket.Rent().get(), bAddress);
  EXPECT_EQ(bucket.Rent().get(), aAddress);
}

TEST(CustomArrayPool, BusyBucketAllocatesAndDrops) {
  CustomArrayPool<int> pool(2, 2, 2, 2);
  CustomArrayPool<int>::Bucket* bucket = pool.SelectBucket(4);
  auto rented = pool.Rent(4);
  EXPECT_EQ(bucket->Index(), 1);
  // The lock is taken on a thread that has ended by the time Exit is called from the test's
  // thread, so it must not be tied to the thread that took it.
  std::thread holder([bucket] { ASSERT_TRUE(bucket->TryEnter()); });
  holder.join();
  // The lock is held: a rent allocates without touching the bucket, a return drops.
  auto extra = pool.Rent(4);
  EXPECT_NE(extra, nullptr);
  EXPECT_EQ(bucket->Index(), 1);
  pool.Return(std::move(rented), 4);
  EXPECT_EQ(bucket->Index(), 1);
  bucket->Exit();
  // The pool never counted extra, but the array dropped above left a slot open at index 1, and
  // extra fills it.
  pool.Return(std::move(extra), 4);
  EXPECT_EQ(bucket->Index(), 0);
}

TEST(CustomArrayPool, ConcurrentRentAndReturn) {
  CustomArrayPool<int> pool(8, 8, 8, 8);
  std::vector<std::thread> threads;
  std::atomic<bool> shared{false};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&pool, &shared, t] {
      for (int i = 0; i < 20000; ++i) {
        // Sixteen threads' worth of slots is not needed: with eight per bucket, each of the eight
        // threads can hold one array.
        auto array = pool.Rent(16);
        // Each array is handed to one taker only: what this thread wrote stays.
        for (int k = 0; k < 16; ++k) array[k] = t + 1;
        // Gives other threads a chance to run between writing and checking, when a shared array
        // would show a number other than this thread's own, 1 to 8.
        std::this_thread::yield();
        for (int k = 0; k < 16; ++k) {
          if (array[k] != t + 1) shared = true;
        }
        pool.Return(std::move(array), 16);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(shared);
}

struct Widget {
  int uses = 0;
};

// Counts the calls the cache makes to its two hooks. The counters are atomic because the last test
// reaches the hooks from eight threads.
class WidgetCache : public ObjectCache<Widget> {
 public:
  std::atomic<int> created{0};
  std::atomic<int> resets{0};
  // Makes Reset throw before it counts or clears anything. It is a plain bool, set only while a
  // single thread uses the cache.
  bool failReset = false;

 protected:
  std::unique_ptr<Widget> NewInstance() override {
    ++created;
    return std::make_unique<Widget>();
  }
  void Reset(Widget& widget) override {
    if (failReset) throw std::runtime_error("reset failed");
    ++resets;
    widget.uses = 0;
  }
};

TEST(ObjectCache, GetMakesNewInstancesUntilOneIsReleased) {
  WidgetCache cache;
  auto a = cache.Get();
  auto b = cache.Get();
  EXPECT_EQ(cache.created, 2);
  EXPECT_NE(a.get(), b.get());
  // A value other than 0 lets the check below show that the release reset the widget.
  a->uses = 5;
  Widget* address = a.get();
  cache.Release(std::move(a));
  EXPECT_EQ(cache.resets, 1);
  auto again = cache.Get();
  EXPECT_EQ(again.get(), address);
  EXPECT_EQ(again->uses, 0);
  EXPECT_EQ(cache.created, 2);
}

TEST(ObjectCache, OldestInstanceComesFirst) {
  WidgetCache cache;
  auto a = cache.Get();
  auto b = cache.Get();
  Widget* aAddress = a.get();
  Widget* bAddress = b.get();
  cache.Release(std::move(a));
  cache.Release(std::move(b));
  // The widget from Get is destroyed here instead of released, so the next Get can only give b.
  EXPECT_EQ(cache.Get().get(), aAddress);
  EXPECT_EQ(cache.Get().get(), bAddress);
}

TEST(ObjectCache, ReleaseErrors) {
  WidgetCache cache;
  try {
    cache.Release(nullptr);
    FAIL() << "nothing thrown";
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "instance");
  }
  cache.failReset = true;
  // Get makes the first widget, and the exception from Reset passes through Release to the caller.
  EXPECT_THROW(cache.Release(cache.Get()), std::runtime_error);
  cache.failReset = false;
  cache.Get();  // the failed instance was not pooled
  EXPECT_EQ(cache.created, 2);
}

TEST(ObjectCache, RentalReturnsOnScopeExit) {
  WidgetCache cache;
  Widget* address = nullptr;
  {
    // The rental gives its widget back in its destructor, so the end of this block is what brings
    // resets to 1.
    auto rental = cache.Rent();
    address = rental.Get();
    rental->uses = 3;
  }
  EXPECT_EQ(cache.resets, 1);
  EXPECT_EQ(cache.Get().get(), address);
}

TEST(ObjectCache, ConcurrentGetAndRelease) {
  WidgetCache cache;
  std::vector<std::thread> threads;
  std::atomic<bool> shared{false};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&cache, &shared] {
      for (int i = 0; i < 5000; ++i) {
        auto widget = cache.Get();
        // Release sets uses to 0 before the widget can be taken again, so another value means that
        // a second thread holds the same widget.
        if (widget->uses != 0) shared = true;
        widget->uses = 1;
        cache.Release(std::move(widget));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(shared);
}

}  // namespace
}  // namespace ZarodorTests
