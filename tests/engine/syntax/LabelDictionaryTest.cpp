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

}  // namespace
}  // namespace Zarodor::Syntax
