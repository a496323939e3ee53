/*
 * Tests a cache that transforms a string key and keeps the result, mainly by counting how often
 * the transformation runs. Entries are grouped by the key's first character and a group holds 8;
 * keys that find it full, or that are unfit for caching, are computed on each call. The fixture
 * gives each of its tests a fresh cache and counter, while the last test shares one cache between
 * threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/helpers/Exceptions.h"
#include "engine/helpers/TransformedStringCache.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

class TransformedStringCacheTest : public ::testing::Test {
 protected:
  // Declared before the cache, so it outlives the transformation that counts into it.
  std::atomic<int> calls{0};
  TransformedStringCache cache{[this](std::string_view key) {
    calls++;
    return "language-" + std::string(key);
  }};
};

TEST_F(TransformedStringCacheTest, ViewGetReadsTheCachedEntryWithoutCopying) {
  std::string storage;
  const std::string_view first = cache.Get("python", storage);
  EXPECT_EQ(first, "language-python");
  std::string unused = "untouched";
  const std::string_view second = cache.Get("python", unused);
  EXPECT_EQ(second, "language-python");
  EXPECT_EQ(unused, "untouched");  // the hit is a view of the cache's own entry
  EXPECT_NE(second.data(), unused.data());
  EXPECT_EQ(calls.load(), 1);

  // A key the cache does not keep is transformed into the caller's storage every time.
  const std::string longKey(TransformedStringCache::MaxKeyLength + 1, 'k');
  std::string longStorage;
  const std::string_view transformed = cache.Get(longKey, longStorage);
  EXPECT_EQ(transformed, "language-" + longKey);
  EXPECT_EQ(transformed.data(), longStorage.data());
  EXPECT_EQ(cache.Get(longKey), "language-" + longKey);
  // One call for "python" and two for the long key, which both forms of Get compute anew.
  EXPECT_EQ(calls.load(), 3);
}

TEST_F(TransformedStringCacheTest, SameKeyIsTransformedOnce) {
  EXPECT_EQ(cache.Get("python"), "language-python");
  EXPECT_EQ(cache.Get(std::string("python")), "language-python");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cache.Get(std::string(20, 'k')), "language-" + std::string(20, 'k'));
  EXPECT_EQ(cache.Get(std::string(20, 'k')), "language-" + std::string(20, 'k'));
  EXPECT_EQ(calls, 2);
}

TEST_F(TransformedStringCacheTest, UncacheableKeysAreTransformedEveryTime) {
  // One character more than the longest key that is kept, an empty key, and one with non-ASCII
  // bytes.
  const std::string keys[] = {std::string(21, 'a'), "", "\xC3\xA9t\xC3\xA9"};  // "été"
  for (const std::string& key : keys) {
    calls = 0;
    EXPECT_EQ(cache.Get(key), "language-" + key);
    EXPECT_EQ(cache.Get(key), "language-" + key);
    EXPECT_EQ(calls, 2) << key;
  }
}

TEST_F(TransformedStringCacheTest, FullGroupStoresNothingMore) {
  const std::string keys[] = {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"};
  for (const std::string& key : keys) cache.Get(key);
  EXPECT_EQ(calls, 8);
  // The 'c' group is full after 8 keys, so c8 is computed twice, 8 + 2 = 10, and pushes out none
  // of the earlier entries.
  EXPECT_EQ(cache.Get("c8"), "language-c8");
  EXPECT_EQ(cache.Get("c8"), "language-c8");
  EXPECT_EQ(calls, 10);
  for (const std::string& key : keys) EXPECT_EQ(cache.Get(key), "language-" + key);
  EXPECT_EQ(calls, 10);
  // Another first character has a group of its own.
  cache.Get("d");
  cache.Get("d");
  EXPECT_EQ(calls, 11);
}

TEST(TransformedStringCacheErrorsTest, EmptyTransformationIsRefused) {
  try {
    TransformedStringCache cache{TransformedStringCache::Transformation()};
    FAIL() << "expected ArgumentNullException";
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "transformation");
  }
}

TEST(TransformedStringCacheErrorsTest, FailingTransformationCachesNothing) {
  int calls = 0;
  TransformedStringCache cache([&calls](std::string_view key) -> std::string {
    // The count goes up before the throw: the failed call is 1, the retry 2, and the third lookup
    // comes from the cache.
    if (calls++ == 0) throw std::runtime_error("first call fails");
    return std::string(key) + "!";
  });
  EXPECT_THROW(cache.Get("x"), std::runtime_error);
  EXPECT_EQ(cache.Get("x"), "x!");
  EXPECT_EQ(cache.Get("x"), "x!");
  EXPECT_EQ(calls, 2);
}

TEST(TransformedStringCacheConcurrencyTest, ParallelLookupsAgree) {
  std::atomic<int> calls{0};
  TransformedStringCache cache([&calls](std::string_view key) {
    calls++;
    return std::string(key.rbegin(), key.rend());
  });
  std::vector<std::string> keys;
  for (char first = 'a'; first <= 'h'; first++) {
    for (int i = 0; i < 12; i++) keys.push_back(std::string(1, first) + std::to_string(i));
  }
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 6; t++) {
    threads.emplace_back([&] {
      for (int round = 0; round < 200; round++) {
        for (const std::string& key : keys) {
          if (cache.Get(key) != std::string(key.rbegin(), key.rend())) wrong++;
        }
      }
    });
  }
  // The lambdas hold references to keys, cache and wrong, so the threads must end before these go
  // away and before the totals are read.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
  // 8 groups keep 8 keys each; the other 4 keys per group are computed on every call.
  const int uncached = 8 * 4 * 6 * 200;
  // Each of the 64 kept keys is computed at least once, and at most once per thread when several
  // miss it together. With uncached at 38400, the count lies between 38464 and 38784.
  EXPECT_GE(calls, uncached + 64);
  EXPECT_LE(calls, uncached + 64 * 6);
}

}  // namespace
}  // namespace ZarodorTests
