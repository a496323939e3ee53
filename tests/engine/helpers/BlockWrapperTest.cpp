/*
 * Checks that BlockWrapper compares and hashes by the identity of the block it points to, not by
 * its contents. That makes it usable both with a linear std::find and as a key in an
 * unordered_set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/helpers/BlockWrapper.h"
#include "engine/syntax/Block.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

// Adds no state of its own, so two instances differ only in their address.
class TestBlock : public Syntax::Block {
 public:
  TestBlock() : Block(nullptr) {}
};

TEST(BlockWrapperTest, EqualityIsIdentity) {
  TestBlock first, second;  // equal contents, distinct objects
  EXPECT_FALSE(BlockWrapper(&first) == BlockWrapper(&second));
  EXPECT_FALSE(BlockWrapper(&first).Equals(BlockWrapper(&second)));
  EXPECT_TRUE(BlockWrapper(&first) == BlockWrapper(&first));
  EXPECT_EQ(BlockWrapper(&first).GetHashCode(), BlockWrapper(&first).GetHashCode());

  std::vector<BlockWrapper> open{BlockWrapper(&first)};
  EXPECT_EQ(std::find(open.begin(), open.end(), BlockWrapper(&second)), open.end());
  // The same block wrapped twice gives equal keys with equal hashes, so the set keeps one entry.
  std::unordered_set<BlockWrapper> set{BlockWrapper(&first), BlockWrapper(&first)};
  EXPECT_EQ(set.size(), 1u);
  EXPECT_EQ(set.count(BlockWrapper(&second)), 0u);
}

}  // namespace
}  // namespace ZarodorTests
