#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/helpers/DynamicTypeCache.h"

namespace ZarodorTests {
namespace {

using Zarodor::Helpers::DynamicCastCache;

struct Node {
  virtual ~Node() = default;
  int node = 0;
};
struct Hook {  // an interface beside Node
  virtual ~Hook() = default;
  int hook = 0;
};
struct Plain : Node {};
struct Hooked : Node, Hook {};
struct HookFirst : Hook, Node {};  // the interface before the base: another offset
struct Left : Node {};
struct Right : Node {};
struct Twice : Left, Right, Hook {};  // Node twice among the bases
struct Shared : virtual Node {};
struct Diamond : Shared, Hook {};  // Node as a virtual base

using Cache = DynamicCastCache<Hook, Node>;

// Each layout is cast twice, so that the second answer comes from the table.
TEST(DynamicTypeCacheTest, CrossCastsMatchDynamicCast) {
  Plain plain;
  Hooked hooked;
  HookFirst hookFirst;
  Twice twice;
  Diamond diamond;
  const std::vector<Node*> nodes = {
      &plain,  &hooked, &hookFirst, static_cast<Left*>(&twice), static_cast<Right*>(&twice),
      &diamond};
  for (int round = 0; round < 2; ++round) {
    for (Node* node : nodes) {
      EXPECT_EQ(Cache::Cast(node), dynamic_cast<Hook*>(node));
      const Node* constant = node;
      EXPECT_EQ(Cache::Cast(constant), dynamic_cast<const Hook*>(constant));
    }
  }
  EXPECT_EQ(Cache::Cast(static_cast<Node*>(nullptr)), nullptr);
}

TEST(DynamicTypeCacheTest, ThreadsFillingTheTableAgree) {
  struct Fresh : Node, Hook {};  // a type no other test has cast
  Fresh fresh;
  std::vector<std::thread> threads;
  std::vector<int> wrong(8, 0);
  for (int& count : wrong) {
    threads.emplace_back([&fresh, &count] {
      for (int i = 0; i < 1000; ++i) {
        if (Cache::Cast(static_cast<Node*>(&fresh)) != static_cast<Hook*>(&fresh)) ++count;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int count : wrong) EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace ZarodorTests
