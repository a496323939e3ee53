// The line loop skips steps that would change nothing (the close walk when the top of the stack
// stays open, the continue step when only the document is open). Each row is parsed once through
// ProcessLine and once through the public steps run in full, and the two runs must agree line by
// line: the stack, the current block, container and last block, the closed blocks in their order
// and the final tree.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/helpers/LineReader.h"
#include "engine/parsers/BlockParser.h"
#include "engine/parsers/BlockParserList.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/syntax/Block.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "tests/engine/parsers/BlockTreeTestHelper.h"

namespace ZarodorTests {
namespace {

using Zarodor::Helpers::LineReader;
using Zarodor::Helpers::StringSlice;
using Zarodor::Parsers::BlockLineDriver;
using Zarodor::Parsers::BlockParser;
using Zarodor::Parsers::BlockParserList;
using Zarodor::Parsers::BlockProcessor;
using Zarodor::Syntax::Block;
using Zarodor::Syntax::ContainerBlock;
using Zarodor::Syntax::MarkdownDocument;

enum class LineSteps { Inline, Full };

// The position of `block` on the stack, or -1.
int StackIndexOf(const BlockProcessor& processor, const Block* block) {
  for (std::size_t i = 0; i < processor.OpenedBlocks().size(); ++i) {
    if (processor.OpenedBlocks()[i].Block == block) return static_cast<int>(i);
  }
  return -1;
}

// The processor's view after a line, in terms that do not depend on the document's addresses.
std::string StateAfterLine(const BlockProcessor& processor) {
  std::string state;
  for (const auto& entry : processor.OpenedBlocks()) {
    state += DumpBlock(*entry.Block).substr(0, 2);
    state += entry.Block->IsOpen ? "+ " : "- ";
  }
  state += "| block " + std::to_string(StackIndexOf(processor, processor.CurrentBlock()));
  state += " container " + std::to_string(StackIndexOf(processor, processor.CurrentContainer()));
  const ContainerBlock* container = processor.CurrentContainer();
  state += " last " + std::to_string(processor.LastBlock() == nullptr || container == nullptr
                                         ? -1
                                         : container->IndexOf(processor.LastBlock()));
  state += " index " + std::to_string(processor.CurrentStackIndex());
  return state;
}

// Parses `markdown` and records the state after every line and each block closed.
std::vector<std::string> ParseRecorded(std::string_view markdown, LineSteps steps) {
  BlockParserList parsers(DefaultBlockParsers());
  std::vector<std::string> record;
  for (int i = 0; i < parsers.Count(); ++i) {
    parsers[i]->Closed.Subscribe([&record](BlockProcessor&, Block& block) {
      record.push_back("closed " + DumpBlock(block));
    });
  }
  MarkdownDocument document;
  const std::string_view text = document.SetSourceText(std::string(markdown));
  BlockLineDriver processor(&document, &parsers, nullptr, /*trackTrivia=*/false);
  processor->Open(&document);
  LineReader reader(text);
  int lineIndex = 0;
  for (StringSlice line = reader.ReadLine(); line.Text.data() != nullptr;
       line = reader.ReadLine()) {
    if (steps == LineSteps::Inline) {
      processor.ProcessLine(line);
    } else {
      processor.BeginLine(line, 0, lineIndex++, line.Start);
      processor.TryContinueBlocks();
      processor.TryOpenBlocks();
      processor.CloseAll(/*force=*/false);
    }
    record.push_back(StateAfterLine(*processor));
  }
  processor.CloseAll(/*force=*/true);
  record.push_back(DumpDocument(document));
  return record;
}

class BlockLineLoopTest : public testing::TestWithParam<const char*> {};

TEST_P(BlockLineLoopTest, SkippedStepsChangeNothing) {
  EXPECT_EQ(ParseRecorded(GetParam(), LineSteps::Inline),
            ParseRecorded(GetParam(), LineSteps::Full));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BlockLineLoopTest,
    testing::Values("", "a\n", "a\nb\n\nc\n", "```\ncode\n\n  more\n```\nafter\n",
                    "~~~ info\nno end\n", "    indented\n    code\n\n    again\ntext\n",
                    "> quote\nlazy\n> more\n\nout\n", "> > deep\n> > quote\nlazy\n\n",
                    "- a\n- b\n\n  c\n- d\n", "1. one\n   - nested\n     lazy\n2. two\n",
                    "- a\n  ```\n  code\n  ```\n- b\n", "# heading\ntext\n---\nsetext\n===\n",
                    "<div>\nhtml\n</div>\n\ntext\n", "[a]: /url\n\n[a]\n",
                    "> - item\n>   ```\n>   code\n> done\n", "\n\n\n", "a\r\nb\rc\n",
                    "- \n  a\n-\n\n  b\n", "* * *\n- - -\n1) x\n2) y\n"));

}  // namespace
}  // namespace ZarodorTests
