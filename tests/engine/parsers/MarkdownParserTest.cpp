#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/Exceptions.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/EmptyBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/QuoteBlock.h"
#include "engine/syntax/inlines/LinkInline.h"
#include "engine/syntax/inlines/LiteralInline.h"
#include "tests/engine/parsers/TestParsers.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownPipeline;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Parsers::MarkdownParser;
using Zarodor::Syntax::Block;
using Zarodor::Syntax::MarkdownDocument;
using Zarodor::Syntax::ParagraphBlock;
using Zarodor::Syntax::QuoteBlock;
using Zarodor::Syntax::Inlines::LiteralInline;

// A builder with the test block parsers and the given inline parsers only.
struct TestPipeline {
  MarkdownPipelineBuilder Builder;

  TestPipeline() {
    Builder.BlockParsers.Clear();
    Builder.InlineParsers.Clear();
    Builder.BlockParsers.Add(std::make_unique<TestQuoteParser>());
    Builder.BlockParsers.Add(std::make_unique<TestParagraphParser>());
  }
};

TEST(MarkdownParserTest, EmptyText) {
  TestPipeline plain;
  auto document = MarkdownParser::Parse("", plain.Builder.Build());
  EXPECT_EQ(document->Count(), 0);
  EXPECT_EQ(document->LineCount, 0);
  EXPECT_FALSE(document->LineStartIndexes.has_value());

  TestPipeline trivia;
  trivia.Builder.TrackTrivia = true;
  auto withTrivia = MarkdownParser::Parse("", trivia.Builder.Build());
  ASSERT_EQ(withTrivia->Count(), 1);
  EXPECT_NE(dynamic_cast<Zarodor::Syntax::EmptyBlock*>((*withTrivia)[0]), nullptr);
  EXPECT_EQ((*withTrivia)[0]->Parser, nullptr);
}

TEST(MarkdownParserTest, TrailingBlankLinesGoToTheLastTopLevelBlockWithTrivia) {
  TestPipeline trivia;
  trivia.Builder.TrackTrivia = true;
  auto document = MarkdownParser::Parse("> a\n\n\n", trivia.Builder.Build());
  ASSERT_EQ(document->Count(), 1);
  const auto* record = (*document)[0]->TryGetBlockTrivia();
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->LinesAfter, nullptr);
  EXPECT_FALSE(record->LinesAfter->empty());
}

TEST(MarkdownParserTest, LineStartListIsSizedFromTheTextLength) {
  TestPipeline precise;
  precise.Builder.PreciseSourceLocation = true;
  auto pipeline = precise.Builder.Build();
  const std::pair<std::size_t, std::size_t> cases[] = {
      {0, 4}, {159, 4}, {160, 5}, {1000, 31}, {16383, 511}, {16384, 512}, {100000, 512}};
  for (const auto& [length, capacity] : cases) {
    auto document = MarkdownParser::Parse(std::string(length, 'x'), pipeline);
    ASSERT_TRUE(document->LineStartIndexes.has_value());
    EXPECT_EQ(document->LineStartIndexes->capacity(), capacity) << length;
  }
  auto lines = MarkdownParser::Parse("a\nb\n\nc", pipeline);
  EXPECT_EQ(*lines->LineStartIndexes, (std::vector<std::int32_t>{0, 2, 4, 5}));
  EXPECT_EQ(lines->LineCount, 4);
}

TEST(MarkdownParserTest, NullCharactersBecomeReplacementCharacters) {
  TestPipeline plain;
  const std::string text("a\0b", 3);
  auto document = MarkdownParser::Parse(text, plain.Builder.Build());
  EXPECT_EQ(document->SourceText(),
            "a\xEF\xBF\xBD"
            "b");
  auto* paragraph = dynamic_cast<ParagraphBlock*>((*document)[0]);
  ASSERT_NE(paragraph, nullptr);
  auto* literal = dynamic_cast<LiteralInline*>(paragraph->Inline()->FirstChild());
  ASSERT_NE(literal, nullptr);
  EXPECT_EQ(literal->ToString(),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(MarkdownParserTest, InlineWalkAllows127NestedContainers) {
  TestPipeline plain;
  auto pipeline = plain.Builder.Build();
  EXPECT_NO_THROW(MarkdownParser::Parse(std::string(127, '>') + " a", pipeline));
  try {
    MarkdownParser::Parse(std::string(128, '>') + " a", pipeline);
    FAIL() << "no depth error";
  } catch (const Zarodor::Helpers::ArgumentException& error) {
    EXPECT_EQ(std::string(error.what()), Zarodor::Helpers::ThrowHelper::DepthLimitMessage);
  }
}

TEST(MarkdownParserTest, LeafWithoutInlineParsingRaisesBothEventsAndStays) {
  TestPipeline plain;
  std::vector<std::string> events;
  plain.Builder.BlockParsers.Find<TestParagraphParser>()->Closed.Subscribe(
      [&events](BlockProcessor&, Block& block) {
        block.ProcessInlines = false;
        block.RemoveAfterProcessInlines = true;
        block.ProcessInlinesBegin().Subscribe(
            [&events](InlineProcessor&, Zarodor::Syntax::Inlines::Inline* inl) {
              events.push_back(inl == nullptr ? "begin" : "begin?");
            });
        block.ProcessInlinesEnd().Subscribe(
            [&events](InlineProcessor&, Zarodor::Syntax::Inlines::Inline*) {
              events.push_back("end");
            });
      });
  auto document = MarkdownParser::Parse("a\n", plain.Builder.Build());
  ASSERT_EQ(document->Count(), 1);
  EXPECT_EQ(static_cast<ParagraphBlock*>((*document)[0])->Inline(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
}

// One subscription on the parser serves each of its leaves, with the leaf's inlines done, ahead
// of the leaf's own end handlers; containers do not raise it.
TEST(MarkdownParserTest, ParserHandlersOfALeafComeBeforeItsOwnEndHandlers) {
  TestPipeline plain;
  std::vector<std::string> events;
  auto& paragraphs = *plain.Builder.BlockParsers.Find<TestParagraphParser>();
  paragraphs.Closed.Subscribe([&events](BlockProcessor&, Block& block) {
    block.ProcessInlinesEnd().Subscribe(
        [&events](InlineProcessor&, Zarodor::Syntax::Inlines::Inline*) {
          events.push_back("leaf");
        });
  });
  paragraphs.InlinesProcessed.Subscribe(
      [&events](InlineProcessor& processor, Zarodor::Syntax::LeafBlock& leaf) {
        const bool current = processor.Block() == &leaf && leaf.Inline() != nullptr;
        events.push_back(current ? "parser" : "parser?");
      });
  plain.Builder.BlockParsers.Find<TestQuoteParser>()->InlinesProcessed.Subscribe(
      [&events](InlineProcessor&, Zarodor::Syntax::LeafBlock&) { events.push_back("quote?"); });
  auto document = MarkdownParser::Parse("> a\n\nb\n", plain.Builder.Build());
  EXPECT_EQ(events, (std::vector<std::string>{"parser", "leaf", "parser", "leaf"}));
}

TEST(MarkdownParserTest, ContainerMarkedForRemovalIsTakenOutButItsChildrenAreWalked) {
  TestPipeline plain;
  QuoteBlock* removed = nullptr;
  plain.Builder.BlockParsers.Find<TestQuoteParser>()->Closed.Subscribe(
      [&removed](BlockProcessor&, Block& block) {
        block.RemoveAfterProcessInlines = true;
        removed = static_cast<QuoteBlock*>(&block);
      });
  auto document = MarkdownParser::Parse("> a\n\nb\n", plain.Builder.Build());
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->Parent(), nullptr);
  ASSERT_EQ(document->Count(), 1);
  EXPECT_NE(static_cast<ParagraphBlock*>((*document)[0])->Inline(), nullptr);
  ASSERT_EQ(removed->Count(), 1);
  EXPECT_NE(static_cast<ParagraphBlock*>((*removed)[0])->Inline(), nullptr);
}

TEST(MarkdownParserTest, DocumentProcessedRunsOnceAfterTheInlinePhase) {
  TestPipeline plain;
  int calls = 0;
  bool inlinesDone = false;
  plain.Builder.AddDocumentProcessed([&](MarkdownDocument& document) {
    ++calls;
    auto* paragraph = static_cast<ParagraphBlock*>(document[0]);
    inlinesDone = paragraph->Inline() != nullptr;
  });
  auto pipeline = plain.Builder.Build();
  int late = 0;
  plain.Builder.AddDocumentProcessed([&](MarkdownDocument&) { ++late; });
  MarkdownParser::Parse("x", pipeline);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(inlinesDone);
  EXPECT_EQ(late, 0);
}

// On '!', an inline parser that asks the driver to remove or replace its leaf or the leaf's
// quote, or to put a quote after the leaf.
class MarkingParser final : public Zarodor::Parsers::InlineParser {
 public:
  enum class Mode { RemoveLeaf, ReplaceLeaf, ReplaceQuote, ReplaceStranger, AddAfter };

  explicit MarkingParser(Mode mode) : mode_(mode) { OpeningCharacters = {U'!'}; }

  bool Match(InlineProcessor& processor, StringSlice& slice) override {
    auto* leaf = processor.Block();
    auto* quote = dynamic_cast<QuoteBlock*>(leaf->Parent());
    switch (mode_) {
      case Mode::RemoveLeaf:
        leaf->RemoveAfterProcessInlines = true;
        break;
      case Mode::ReplaceLeaf:
        processor.ReplaceLeafWith(processor.New<ParagraphBlock>(nullptr));
        break;
      case Mode::ReplaceQuote:
        if (quote != nullptr) {
          auto* replacement = processor.New<QuoteBlock>(nullptr);
          auto* parent = quote->Parent();
          const int index = parent->IndexOf(quote);
          parent->RemoveAt(index);
          while (quote->Count() > 0) {
            Block* child = (*quote)[0];
            quote->RemoveAt(0);
            replacement->Add(child);
          }
          parent->Insert(index, replacement);
          processor.ReplaceParentContainer(quote, replacement);
        }
        break;
      case Mode::AddAfter:
        processor.InsertAfterLeaf(processor.New<QuoteBlock>(nullptr));
        break;
      case Mode::ReplaceStranger:
        processor.ReplaceParentContainer(processor.New<QuoteBlock>(nullptr),
                                         processor.New<QuoteBlock>(nullptr));
        break;
    }
    slice.NextChar();
    return true;
  }

 private:
  Mode mode_;
};

std::shared_ptr<MarkdownPipeline> MarkingPipeline(MarkingParser::Mode mode,
                                                  std::vector<std::string>& events) {
  auto plain = std::make_unique<TestPipeline>();
  plain->Builder.InlineParsers.Add(std::make_unique<MarkingParser>(mode));
  plain->Builder.AddDocumentProcessed([&events](MarkdownDocument& document) {
    events.push_back("children:" + std::to_string(document.Count()));
  });
  return plain->Builder.Build();
}

TEST(MarkdownParserTest, LeafMarkedForRemovalIsRemovedAndItsNeighbourStillParsed) {
  std::vector<std::string> events;
  auto document =
      MarkdownParser::Parse("a!\n\nb\n", MarkingPipeline(MarkingParser::Mode::RemoveLeaf, events));
  ASSERT_EQ(document->Count(), 1);
  EXPECT_NE(static_cast<ParagraphBlock*>((*document)[0])->Inline(), nullptr);
}

TEST(MarkdownParserTest, BlockNewStandsInForTheLeaf) {
  std::vector<std::string> events;
  auto document =
      MarkdownParser::Parse("a!\n", MarkingPipeline(MarkingParser::Mode::ReplaceLeaf, events));
  ASSERT_EQ(document->Count(), 1);
  EXPECT_EQ((*document)[0]->Parser, nullptr);
}

// Whether each child of `container` in [from, to) is a quote ('q') or something else ('p').
std::string Kinds(const Zarodor::Syntax::ContainerBlock& container, int from, int to) {
  std::string kinds;
  for (int i = from; i < to; i++) kinds += dynamic_cast<QuoteBlock*>(container[i]) ? 'q' : 'p';
  return kinds;
}

// The blocks put after leaves stand right after them, in a quote as at the top; on the staged
// road the top-level ones go in soon enough that the blocks after them are handed over in
// stages, each once, in order.
TEST(MarkdownParserTest, BlockAfterStandsRightAfterItsLeaf) {
  std::vector<std::string> events;
  const auto pipeline = MarkingPipeline(MarkingParser::Mode::AddAfter, events);
  const auto document = MarkdownParser::Parse("a!\n\nb\n\nc!\n\n> d!\n>\n> e\n", pipeline);
  ASSERT_EQ(document->Count(), 6);
  EXPECT_EQ(Kinds(*document, 0, 5), "pqppq");
  auto* quote = dynamic_cast<QuoteBlock*>((*document)[5]);
  ASSERT_NE(quote, nullptr);
  EXPECT_EQ(Kinds(*quote, 0, quote->Count()), "pqp");

  std::string text = "a!\n\n";
  for (int i = 0; i < 2000; i++) text += "b\n\n";
  text += "c!\n";
  std::vector<std::pair<int, int>> ranges;
  std::string kinds;
  const auto staged = MarkdownParser::ParseBorrowedInStages(
      text, pipeline, [&](Zarodor::Syntax::ContainerBlock& container, int from, int to) {
        ranges.emplace_back(from, to);
        kinds += Kinds(container, from, to);
      });
  ASSERT_GT(ranges.size(), 2U);
  EXPECT_LT(ranges.front().second, 1000);
  EXPECT_EQ(kinds, "pq" + std::string(2000, 'p') + "pq");
  for (std::size_t i = 1; i < ranges.size(); i++) {
    EXPECT_EQ(ranges[i].first, ranges[i - 1].second);
  }
  EXPECT_EQ(ranges.back().second, staged->Count());
}

TEST(MarkdownParserTest, ReplacedContainerIsWalkedInItsReplacement) {
  std::vector<std::string> events;
  auto document = MarkdownParser::Parse("> a!\n> \n> b\n",
                                        MarkingPipeline(MarkingParser::Mode::ReplaceQuote, events));
  ASSERT_EQ(document->Count(), 1);
  auto* replacement = dynamic_cast<QuoteBlock*>((*document)[0]);
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(replacement->Parser, nullptr);
  for (Block* child : *replacement) {
    EXPECT_NE(static_cast<ParagraphBlock*>(child)->Inline(), nullptr);
  }
}

TEST(MarkdownParserTest, ReplacingAContainerOffTheWalkFails) {
  std::vector<std::string> events;
  try {
    MarkdownParser::Parse("a!\n", MarkingPipeline(MarkingParser::Mode::ReplaceStranger, events));
    FAIL() << "no error";
  } catch (const Zarodor::Helpers::InvalidOperationException& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot find the parent block to replace");
  }
}

// Every leaf below `container`, depth first.
void CollectLeaves(Zarodor::Syntax::ContainerBlock& container,
                   std::vector<Zarodor::Syntax::LeafBlock*>& leaves) {
  for (Block* child : container) {
    if (child->IsLeafBlock()) {
      leaves.push_back(static_cast<Zarodor::Syntax::LeafBlock*>(child));
    } else if (child->IsContainerBlock()) {
      CollectLeaves(*static_cast<Zarodor::Syntax::ContainerBlock*>(child), leaves);
    }
  }
}

// The leaves of the children [from, to) of `container`.
std::vector<Zarodor::Syntax::LeafBlock*> LeavesOf(Zarodor::Syntax::ContainerBlock& container,
                                                  int from, int to) {
  std::vector<Zarodor::Syntax::LeafBlock*> leaves;
  for (int i = from; i < to; i++) {
    if (container[i]->IsLeafBlock()) {
      leaves.push_back(static_cast<Zarodor::Syntax::LeafBlock*>(container[i]));
    } else if (container[i]->IsContainerBlock()) {
      CollectLeaves(*static_cast<Zarodor::Syntax::ContainerBlock*>(container[i]), leaves);
    }
  }
  return leaves;
}

TEST(MarkdownParserTest, StagedParseHandsOverEveryTopLevelBlockOnceWithItsInlines) {
  // The first paragraph uses a definition that only the last block gives: the block phase is
  // whole before the first inline. The long text takes several stages.
  const std::string blocks = "[a]\n\n> quote *[b]*\n> - item\n\n- one\n- two\n\n";
  std::string many;
  for (int i = 0; i < 100; i++) many += blocks;
  const std::string definitions = "[a]: /x\n[b]: /y\n";
  const struct {
    std::string Text;
    std::size_t Leaves;
    bool SeveralStages;
  } cases[] = {{blocks + definitions, 5, false}, {many + definitions, 500, true}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Leaves);
    std::vector<std::pair<int, int>> ranges;
    std::string firstUrl;
    std::size_t leavesWithInlines = 0;
    const auto document = MarkdownParser::ParseBorrowedInStages(
        test.Text, nullptr, [&](Zarodor::Syntax::ContainerBlock& container, int from, int to) {
          ranges.emplace_back(from, to);
          for (Zarodor::Syntax::LeafBlock* leaf : LeavesOf(container, from, to)) {
            if (leaf->Inline() != nullptr) leavesWithInlines++;
          }
          if (from == 0) {
            auto* link = dynamic_cast<Zarodor::Syntax::Inlines::LinkInline*>(
                static_cast<ParagraphBlock*>(container[0])->Inline()->FirstChild());
            if (link != nullptr) firstUrl = std::string(link->Url);
          }
        });
    EXPECT_EQ(firstUrl, "/x");
    EXPECT_EQ(leavesWithInlines, test.Leaves);  // the paragraphs and the items
    EXPECT_EQ(ranges.size() > 1, test.SeveralStages);
    // Each child once, in order.
    ASSERT_FALSE(ranges.empty());
    EXPECT_EQ(ranges.front().first, 0);
    for (std::size_t i = 1; i < ranges.size(); i++) {
      EXPECT_EQ(ranges[i].first, ranges[i - 1].second);
    }
    EXPECT_EQ(ranges.back().second, document->Count());
    // The inlines went with their stage: no leaf points at them any more.
    for (Zarodor::Syntax::LeafBlock* leaf : LeavesOf(*document, 0, document->Count())) {
      EXPECT_EQ(leaf->Inline(), nullptr);
    }
  }
}

// A block kept to the end keeps its inlines while the blocks around it are handed over, and is
// handed over last, after the work that finishes it; whether that work moved it to the end (as
// the whole-tree road then writes it) or left it where it was.
TEST(MarkdownParserTest, StagedParseHandsAKeptBlockOverLast) {
  std::string text = "keep *this*\n\n";
  for (int i = 0; i < 200; i++) text += "p" + std::to_string(i) + "\n\n";
  for (const bool moveToEnd : {true, false}) {
    SCOPED_TRACE(moveToEnd);
    TestPipeline plain;
    int finished = 0;
    bool first = true;
    Block* keptBlock = nullptr;
    plain.Builder.BlockParsers.Find<TestParagraphParser>()->Closed.Subscribe(
        [&](BlockProcessor& processor, Block& block) {
          if (!std::exchange(first, false)) return;
          keptBlock = &block;
          MarkdownDocument& document = *processor.Document();
          document.ProcessInlinesBegin().Subscribe([&, &block = block, &document = document](
                                                       InlineProcessor& inlines,
                                                       Zarodor::Syntax::Inlines::Inline*) {
            inlines.KeepBlockToEnd(block, [&](InlineProcessor&, Zarodor::Syntax::Inlines::Inline*) {
              ++finished;
              if (!moveToEnd) return;
              document.Remove(&block);
              document.Add(&block);
            });
          });
        });
    const auto pipeline = plain.Builder.Build();

    std::vector<const Block*> handedOver;
    std::size_t ranges = 0;
    std::string keptText;
    const auto document = MarkdownParser::ParseBorrowedInStages(
        text, pipeline, [&](Zarodor::Syntax::ContainerBlock& container, int from, int to) {
          ++ranges;
          for (int i = from; i < to; i++) handedOver.push_back(container[i]);
          auto* kept = static_cast<ParagraphBlock*>(keptBlock);
          if (container[to - 1] == kept && kept->Inline() != nullptr) {
            keptText = std::string(
                static_cast<LiteralInline*>(kept->Inline()->FirstChild())->Content.AsSpan());
          }
        });
    EXPECT_EQ(finished, 1);
    EXPECT_GT(ranges, 2u);
    // The others in order, each once, then the kept one, with its inlines still there.
    ASSERT_EQ(handedOver.size(), 201u);
    EXPECT_EQ((*document)[moveToEnd ? 200 : 0], keptBlock);
    EXPECT_EQ(handedOver.back(), keptBlock);
    for (std::size_t i = 0; i < 200; i++) {
      EXPECT_EQ(handedOver[i], (*document)[static_cast<int>(i + (moveToEnd ? 0 : 1))]);
    }
    EXPECT_EQ(keptText, "keep *this*");
  }
}

// On the streaming road too a block kept to the end is whole when it goes, last: the memory of
// the blocks around it goes as they are written, but not its own.
TEST(MarkdownParserTest, StreamingKeepsTheBlockKeptToTheEnd) {
  // Halfway through many paragraphs, over many steps, one keeps the next to the end.
  std::string text;
  for (int i = 0; i < 20000; i++) {
    if (i == 10000) text += "%\n\nkept paragraph\n\n";
    text += "p" + std::to_string(i) + "\n\n";
  }
  TestPipeline plain;
  Block* keptBlock = nullptr;
  plain.Builder.InlineParsers.Add(
      std::make_unique<ActionParser>(U'%', [&](InlineProcessor& inlines, StringSlice&) {
        keptBlock = (*inlines.Document())[10001];
        inlines.KeepBlockToEnd(*keptBlock);
        return false;
      }));
  const auto pipeline = plain.Builder.Build();
  ASSERT_TRUE(MarkdownParser::MayStream(*pipeline));

  std::size_t handedOver = 0;
  std::string keptText;
  const MarkdownParser::BlockWaits waits = [](Zarodor::Syntax::ContainerBlock&, int) {};
  const auto document = MarkdownParser::ParseBorrowedInStages(
      text, pipeline,
      [&](Zarodor::Syntax::ContainerBlock& container, int from, int to) {
        handedOver += static_cast<std::size_t>(to - from);
        auto* kept = static_cast<ParagraphBlock*>(keptBlock);
        if (container[to - 1] == kept && kept->Inline() != nullptr) {
          keptText = std::string(
              static_cast<LiteralInline*>(kept->Inline()->FirstChild())->Content.AsSpan());
        }
      },
      nullptr, MarkdownParser::LaterText::Allowed, &waits);
  EXPECT_EQ(handedOver, 20002u);
  EXPECT_EQ(keptText, "kept paragraph");
}

// A top-level block handler leaves the conversion its staged road: on it, each block's handlers
// run in subscription order while the block still holds its inlines and before it is handed
// over; on the whole-tree road each handler runs over every block in turn, between the
// whole-document handlers in their order. Both give the same HTML.
TEST(MarkdownParserTest, TopLevelBlockHandlersRunOnEachBlockBeforeItIsHandedOver) {
  std::string text;
  for (int i = 0; i < 150; i++) text += "p\n\n";
  MarkdownPipelineBuilder builder;
  std::vector<std::string> calls;
  int handedOver = 0;
  bool beforeHandOver = true;
  bool withInlines = true;
  const auto blockHandler = [&](const char* name) {
    return [&, name](Block& block, MarkdownDocument& document) {
      const int index = document.IndexOf(&block);
      beforeHandOver = beforeHandOver && index >= handedOver;
      withInlines = withInlines && static_cast<ParagraphBlock&>(block).Inline() != nullptr;
      calls.push_back(name + std::to_string(index));
    };
  };
  builder.AddTopLevelBlockProcessed(blockHandler("a"));
  builder.AddTopLevelBlockProcessed(blockHandler("b"));
  const auto pipeline = builder.Build();
  ASSERT_TRUE(pipeline->MayRenderInStages());

  std::vector<std::pair<int, int>> ranges;
  MarkdownParser::ParseBorrowedInStages(text, pipeline,
                                        [&](Zarodor::Syntax::ContainerBlock&, int from, int to) {
                                          ranges.emplace_back(from, to);
                                          handedOver = to;
                                        });
  EXPECT_GT(ranges.size(), 1u);
  EXPECT_TRUE(beforeHandOver);
  EXPECT_TRUE(withInlines);
  ASSERT_EQ(calls.size(), 300u);
  // Within a stage each handler goes over its blocks before the next one does.
  EXPECT_EQ(calls[0], "a0");
  EXPECT_EQ(calls[static_cast<std::size_t>(ranges[0].second)], "b0");
  std::vector<std::string> staged = calls;

  calls.clear();
  MarkdownParser::Parse(text, pipeline);
  ASSERT_EQ(calls.size(), 300u);
  EXPECT_EQ(calls[149], "a149");
  EXPECT_EQ(calls[150], "b0");
  std::sort(staged.begin(), staged.end());
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(staged, calls);  // each block once per handler on both roads

  // A whole-document handler takes the staged road away and keeps its place in the order.
  MarkdownPipelineBuilder mixed;
  std::string order;
  mixed.AddTopLevelBlockProcessed([&](Block&, MarkdownDocument&) { order += 'b'; });
  mixed.AddDocumentProcessed([&](MarkdownDocument&) { order += 'D'; });
  mixed.AddTopLevelBlockProcessed([&](Block&, MarkdownDocument&) { order += 'c'; });
  const auto mixedPipeline = mixed.Build();
  EXPECT_FALSE(mixedPipeline->MayRenderInStages());
  Zarodor::Markdown::ToHtml("x\n\ny\n", mixedPipeline);
  EXPECT_EQ(order, "bbDcc");
}

// What a top-level block handler changes is written, in stages as from the whole tree.
TEST(MarkdownParserTest, TopLevelBlockHandlerChangesReachTheHtmlOnBothRoads) {
  std::string text;
  for (int i = 0; i < 150; i++) text += "p\n\n";
  MarkdownPipelineBuilder builder;
  builder.AddTopLevelBlockProcessed([](Block& block, MarkdownDocument& document) {
    Zarodor::Renderers::Html::HtmlAttributesExtensions::GetAttributes(block, document)
        .AddClass("seen");
  });
  const auto pipeline = builder.Build();
  const std::string staged = Zarodor::Markdown::ToHtml(text, pipeline);
  EXPECT_EQ(staged, Zarodor::Markdown::ToHtml(*MarkdownParser::Parse(text, pipeline), pipeline));
  std::string expected;
  for (int i = 0; i < 150; i++) expected += "<p class=\"seen\">p</p>\n";
  EXPECT_EQ(staged, expected);
}

}  // namespace
}  // namespace ZarodorTests

namespace ZarodorTests {
namespace {

// Address space that is never written: `readable` pages read as zeros (U+0000), the others
// fault on any access.
class UnwrittenText {
 public:
  UnwrittenText(std::size_t size, bool readable)
      : size_(size),
        memory_(mmap(nullptr, size, readable ? PROT_READ : PROT_NONE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {}
  ~UnwrittenText() {
    if (memory_ != MAP_FAILED) munmap(memory_, size_);
  }
  UnwrittenText(const UnwrittenText&) = delete;
  UnwrittenText& operator=(const UnwrittenText&) = delete;

  bool Mapped() const noexcept { return memory_ != MAP_FAILED; }
  std::string_view Text() const noexcept { return {static_cast<const char*>(memory_), size_}; }

 private:
  std::size_t size_;
  void* memory_;
};

// A text too large for the engine's offsets is refused at every entry before anything is made
// for it or read from it; U+0000 count three bytes each, as they become U+FFFD.
TEST(MarkdownParserTest, TextsTooLargeForTheOffsetsAreRefusedAtEveryEntry) {
  const UnwrittenText beyond(std::size_t{3} << 30, /*readable=*/false);
  const UnwrittenText nulls(std::size_t{3} << 28, /*readable=*/true);  // 768 MiB: 2.25 GiB
  ASSERT_TRUE(beyond.Mapped() && nulls.Mapped());
  for (const std::string_view text : {beyond.Text(), nulls.Text()}) {
    SCOPED_TRACE(text.size());
    using Zarodor::Helpers::ArgumentOutOfRangeException;
    EXPECT_THROW(MarkdownParser::CheckLength(text), ArgumentOutOfRangeException);
    EXPECT_THROW(MarkdownParser::Parse(text), ArgumentOutOfRangeException);
    EXPECT_THROW(MarkdownParser::ParseBorrowed(text), ArgumentOutOfRangeException);
    EXPECT_THROW(Zarodor::Markdown::ToHtml(text), ArgumentOutOfRangeException);
    Zarodor::Helpers::FastStringWriter writer;
    EXPECT_THROW(Zarodor::Markdown::WriteHtml(text, writer), ArgumentOutOfRangeException);
  }
  EXPECT_NO_THROW(MarkdownParser::CheckLength(std::string(1000, '\0')));
}

}  // namespace
}  // namespace ZarodorTests
