#include <gtest/gtest.h>

#include <string>

#include "engine/syntax/LinkReferenceDefinition.h"
#include "engine/syntax/LinkReferenceDefinitionGroup.h"
#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Syntax {
namespace {

// Lookups are remembered by label text; entering a label must not leave an old "not found"
// answer behind, and a remembered answer must be the same as a fresh one.
TEST(LabelDictionaryTest, RememberedAnswersFollowLaterDefinitions) {
  MarkdownDocument document;
  auto* foo = document.New<LinkReferenceDefinition>(document.CopyString("Foo"),
                                                    document.CopyString("/foo"), std::nullopt);
  auto* bar = document.New<LinkReferenceDefinition>(document.CopyString("Bar"),
                                                    document.CopyString("/bar"), std::nullopt);
  LinkReferenceDefinitionGroup::LabelDictionary links;
  EXPECT_EQ(links.Find("bar"), nullptr);  // empty dictionary
  ASSERT_TRUE(links.TryAdd("Foo", foo));

  for (int round = 0; round < 2; ++round) {  // the second round reads remembered answers
    EXPECT_EQ(links.Find("FOO"), foo);
    EXPECT_EQ(links.Find("fo\xCC\x81o"), foo);  // a non-spacing mark is ignored
    EXPECT_EQ(links.Find("bar"), nullptr);
    EXPECT_EQ(links.Find(std::string("BAR\0", 4)), nullptr);
  }

  ASSERT_TRUE(links.TryAdd("Bar", bar));
  EXPECT_EQ(links.Find("bar"), bar);  // found now, though "not found" was remembered
  EXPECT_EQ(links.Find("FOO"), foo);
  EXPECT_FALSE(links.TryAdd("BAR", foo));  // the first definition of a label still wins
  EXPECT_EQ(links.Find("bar"), bar);
  EXPECT_EQ(links.Count(), 2);
}

// Thousands of labels, many of them prefixes of others, survive the table growing many times;
// each stays found, remembered answers included, and duplicates are still refused.
TEST(LabelDictionaryTest, ManyLabelsStayFoundAsTheTableGrows) {
  MarkdownDocument document;
  auto* definition = document.New<LinkReferenceDefinition>(document.CopyString("x"),
                                                           document.CopyString("/x"), std::nullopt);
  auto* other = document.New<LinkReferenceDefinition>(document.CopyString("y"),
                                                      document.CopyString("/y"), std::nullopt);
  LinkReferenceDefinitionGroup::LabelDictionary links;
  constexpr int kCount = 5000;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_TRUE(links.TryAdd("l" + std::to_string(i), i % 2 == 0 ? definition : other));
  }
  EXPECT_EQ(links.Count(), kCount);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kCount; ++i) {
      ASSERT_EQ(links.Find("L" + std::to_string(i)), i % 2 == 0 ? definition : other) << i;
    }
    EXPECT_EQ(links.Find("l" + std::to_string(kCount)), nullptr);
    EXPECT_EQ(links.Find("l"), nullptr);
  }
  EXPECT_FALSE(links.TryAdd("L4999", definition));
  EXPECT_EQ(links.Find("l4999"), other);
  EXPECT_EQ(links.Count(), kCount);
}

}  // namespace
}  // namespace Zarodor::Syntax
