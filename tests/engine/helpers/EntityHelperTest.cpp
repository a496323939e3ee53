/*
 * Checks HTML entity decoding by name and by number, along with the table and the prefix tree
 * behind the names. The table's size is pinned first, because the tree is created with exact array
 * sizes that depend on it. Name lookups return a view with a null data pointer when the name is
 * unknown, while numbers that are not valid characters become U+FFFD.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "engine/helpers/EntityHelper.h"
#include "engine/helpers/EntityTable.h"
#include "engine/helpers/ValueStringBuilder.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

TEST(EntityHelperTest, TableHoldsTheSemicolonTerminatedHtml5Names) {
  std::set<std::string_view> names;
  std::size_t shortest = 100;
  std::size_t longest = 0;
  for (const HtmlEntity& entity : HtmlEntities) {
    // The set drops repeated names, so its size counts distinct ones.
    names.insert(entity.Name);
    shortest = std::min(shortest, entity.Name.size());
    longest = std::max(longest, entity.Name.size());
    EXPECT_FALSE(entity.Value.empty()) << entity.Name;
  }
  EXPECT_EQ(names.size(), 2125u);
  EXPECT_EQ(shortest, 2u);
  EXPECT_EQ(longest, 31u);
  EXPECT_TRUE(names.count("CounterClockwiseContourIntegral"));
  // Names are stored without the semicolon, and callers must strip it before a lookup.
  EXPECT_FALSE(names.count("amp;"));
}

// The table is built with exact sizes: filling it grows none of the three arrays, and one slot
// less in any of them would make it grow.
TEST(EntityHelperTest, TreeIsFilledWithoutGrowing) {
  const EntityHelper::EntityTree& tree = EntityHelper::Entities();
  EXPECT_EQ(tree.Count(), 2125);
  EXPECT_EQ(tree.Capacity(), 2125);
  // These sizes follow from the table's contents: a change to the names can alter them, and then
  // the sizes given to the tree have to change too.
  EXPECT_EQ(tree.TreeCapacity(), 3385);
  EXPECT_EQ(tree.ChildrenCapacity(), 3510);

  struct Sizes {
    std::int32_t Nodes;
    std::int32_t Children;
  };
  // Each round makes one array too small and keeps the other exact. Children are cut by two, from
  // 3510 to 3508, as they are stored in pairs. The short array must double, so 3384 nodes become
  // 6768.
  for (Sizes sizes : {Sizes{3384, 3510}, Sizes{3385, 3508}}) {
    EntityHelper::EntityTree tight(2125, sizes.Nodes, sizes.Children);
    for (const HtmlEntity& entity : HtmlEntities) tight.Add(entity.Name, entity.Value);
    EXPECT_EQ(tight.TreeCapacity(), sizes.Nodes == 3385 ? 3385 : 2 * sizes.Nodes);
    EXPECT_EQ(tight.ChildrenCapacity(), sizes.Children == 3510 ? 3510 : 2 * sizes.Children);
  }
}

TEST(EntityHelperTest, DecodesNames) {
  struct Case {
    std::string_view Name;
    std::string_view Expected;
  };
  const Case cases[] = {
      {"amp", "&"},
      {"AMP", "&"},
      {"lt", "<"},
      {"quot", "\""},
      {"nbsp", "\u00a0"},
      {"copy", "\u00a9"},
      {"Afr", "\U0001d504"},
      {"ngE", "\u2267\u0338"},
      {"CounterClockwiseContourIntegral", "\u2233"},
      {"NewLine", "\n"},
  };
  for (const Case& c : cases) {
    const std::string_view decoded = EntityHelper::DecodeEntity(c.Name);
    // A null pointer marks an unknown name, so the pointer is checked apart from the text.
    EXPECT_NE(decoded.data(), nullptr) << c.Name;
    EXPECT_EQ(decoded, c.Expected) << c.Name;
  }
  // Names are case-sensitive: "AMP" and "amp" exist, "Amp" does not. The whole name has to match,
  // so prefixes and longer forms miss as well.
  for (std::string_view unknown : {"Amp", "amp;", "am", "ampx", "", "a", "unknown"}) {
    EXPECT_EQ(EntityHelper::DecodeEntity(unknown).data(), nullptr) << unknown;
  }
}

// The frequent names take a shortcut past the tree: every name must still give its table value.
TEST(EntityHelperTest, EveryTableNameDecodesToItsValue) {
  for (const HtmlEntity& entity : HtmlEntities) {
    EXPECT_EQ(EntityHelper::DecodeEntity(entity.Name), entity.Value) << entity.Name;
  }
  // One character short of a frequent name or one too many, to make sure the shortcut compares the
  // whole name.
  for (std::string_view near : {"l", "g", "am", "quo", "nbs", "cop", "ltx", "copyx"}) {
    EXPECT_EQ(EntityHelper::DecodeEntity(near).data(), nullptr) << near;
  }
}

TEST(EntityHelperTest, DecodesCodePoints) {
  struct Case {
    std::int32_t CodePoint;
    std::string_view Expected;
  };
  // Zero, negative numbers, both ends of the surrogate range and values above 0x10FFFF all give
  // the replacement character. 1234567 is 0x12D687, so it is too large as well.
  const Case cases[] = {
      {0x41, "A"},
      {0xE9, "\u00e9"},
      {0x20AC, "\u20ac"},
      {0x1F600, "\U0001f600"},
      {0x10FFFF, "\U0010ffff"},
      {0, "\ufffd"},
      {-1, "\ufffd"},
      {0xD800, "\ufffd"},
      {0xDFFF, "\ufffd"},
      {0x110000, "\ufffd"},
      {0xFFFFFF, "\ufffd"},
      {1234567, "\ufffd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntityHelper::DecodeEntity(c.CodePoint), c.Expected) << c.CodePoint;
    char buffer[ValueStringBuilder::StackBufferSize];
    ValueStringBuilder builder(buffer);
    // The bracket is there first so that the builder overload is seen to append and not overwrite.
    builder.Append('[');
    EntityHelper::DecodeEntity(c.CodePoint, builder);
    EXPECT_EQ(builder.ToString(), "[" + std::string(c.Expected)) << c.CodePoint;
  }
}

}  // namespace
}  // namespace ZarodorTests
