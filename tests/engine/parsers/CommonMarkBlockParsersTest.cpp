// Every CommonMark example text through the block parsers, with and without trivia: the block
// phase never fails on any of them, and the tree it leaves is well formed.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/engine/parsers/BlockTreeTestHelper.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;

std::vector<std::string> ExampleTexts() {
  std::vector<std::string> texts;
  std::ifstream in(PELVAR_TEST_DATA_DIR "/commonmark-0.31.2.json");
  if (!in) return texts;
  for (const auto& item : nlohmann::json::parse(in)) {
    texts.push_back(item.at("markdown").get<std::string>());
  }
  return texts;
}

// Parent links agree with child lists, and no blank-line marker outlives its list.
void CheckTree(const Syntax::ContainerBlock& container, const std::string& markdown) {
  for (const Syntax::Block* child : container.Children()) {
    ASSERT_EQ(child->Parent(), &container) << markdown;
    ASSERT_NE(child->GetNodeType(), Syntax::NodeType::BlankLineBlock) << markdown;
    if (child->IsContainerBlock()) {
      CheckTree(static_cast<const Syntax::ContainerBlock&>(*child), markdown);
    }
  }
}

TEST(CommonMarkBlockParsersTest, EveryExampleParsesToAWellFormedTree) {
  const std::vector<std::string> texts = ExampleTexts();
  ASSERT_EQ(texts.size(), 652u);
  for (const std::string& markdown : texts) {
    for (bool trackTrivia : {false, true}) {
      BlockParse parse;
      ASSERT_NO_THROW(parse = ParseBlocks(markdown, trackTrivia)) << markdown;
      if (!trackTrivia) CheckTree(*parse.Document, markdown);
      // The same text with "\r\n" endings gives the same tree.
      if (!trackTrivia) {
        std::string crlf;
        for (char c : markdown) {
          if (c == '\n') crlf += '\r';
          crlf += c;
        }
        EXPECT_EQ(DumpBlocks(crlf), DumpDocument(*parse.Document)) << markdown;
      }
    }
  }
}

}  // namespace
}  // namespace ZarodorTests
