/*
 * Checks that objects placed in a pipeline's memory stay usable after that memory's creator has
 * let go of it. The first tests work on PipelineMemory directly: create it, open a Scope, make
 * objects, release the memory, and only then destroy the objects. The later ones go through a real
 * builder, taking a parser out of it or building and dropping pipelines on several threads. The
 * objects derive from PipelineObject, and the scope open at the moment of their creation decides
 * where they are placed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/PipelineMemory.h"
#include "engine/parsers/inlines/CodeInlineParser.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using Helpers::PipelineMemory;

// Counts its objects alive, so that a test sees each one destroyed exactly once.
struct Counted : Helpers::PipelineObject {
  // A plain int is enough: the one other thread that changes it is joined before the count is read
  // again.
  static inline int Alive = 0;
  explicit Counted(int value) : Value(value) { ++Alive; }
  virtual ~Counted() { --Alive; }
  int Value;
  // A destructor that is skipped would therefore also leave this block behind on the heap.
  std::string Text = std::string(100, 'x');  // holds heap memory of its own
};

TEST(PipelineMemoryTest, ObjectsOutliveTheHoldOfTheirMemoryAndGoInAnyOrder) {
  std::vector<std::unique_ptr<Counted>> objects;
  PipelineMemory* memory = PipelineMemory::Create();
  {
    const PipelineMemory::Scope scope(memory);
    for (int i = 0; i < 1000; ++i) objects.push_back(std::make_unique<Counted>(i));
  }
  objects.push_back(std::make_unique<Counted>(1000));  // made with no scope open: the heap
  // Gives up the test's hold while 1000 objects still live in the memory, so from here on the
  // objects alone must keep it in being.
  memory->Release();
  EXPECT_EQ(Counted::Alive, 1001);
  for (int i = 0; i <= 1000; ++i) EXPECT_EQ(objects[static_cast<std::size_t>(i)]->Value, i);
  // Every other one first, then the rest from another thread.
  for (std::size_t i = 0; i < objects.size(); i += 2) objects[i].reset();
  // The loop above destroyed the 501 objects at even indices; this thread destroys the 500 left,
  // among the null pointers.
  std::thread([&objects] { objects.clear(); }).join();
  EXPECT_EQ(Counted::Alive, 0);
}

TEST(PipelineMemoryTest, ScopesNestAndTheOuterOneComesBack) {
  PipelineMemory* outer = PipelineMemory::Create();
  PipelineMemory* inner = PipelineMemory::Create();
  std::unique_ptr<Counted> first;
  std::unique_ptr<Counted> second;
  std::unique_ptr<Counted> third;
  {
    const PipelineMemory::Scope outerScope(outer);
    {
      const PipelineMemory::Scope innerScope(inner);
      first = std::make_unique<Counted>(1);
    }
    // The inner scope has closed, so this object belongs to outer again, while third is made with
    // no scope at all.
    second = std::make_unique<Counted>(2);
  }
  third = std::make_unique<Counted>(3);
  // The memories are released in another order than their scopes closed, and before any of their
  // objects is gone.
  outer->Release();
  inner->Release();
  EXPECT_EQ(first->Value + second->Value + third->Value, 6);
  first.reset();
  second.reset();
  third.reset();
  EXPECT_EQ(Counted::Alive, 0);
}

TEST(PipelineMemoryTest, AParserTakenOutOfItsBuilderOutlivesTheBuilderAndThePipeline) {
  // Declared outside the block so that it lives on when the builder and the pipeline are
  // destroyed.
  std::unique_ptr<Parsers::InlineParser> kept;
  std::string html;
  {
    MarkdownPipelineBuilder builder;
    MarkdownExtensions::UseAdvancedExtensions(builder);
    // Find gives a pointer, IndexOf turns it into a position, and RemoveAt needs that position to
    // hand over the ownership.
    const int index = builder.InlineParsers.IndexOf(
        builder.InlineParsers.Find<Parsers::Inlines::CodeInlineParser>());
    kept = builder.InlineParsers.RemoveAt(index);
    // The pipeline is built after the removal, so backticks come out as plain text while the
    // emphasis still works.
    html = Markdown::ToHtml("*a* `b`", builder.Build());
  }
  EXPECT_EQ(html, "<p><em>a</em> `b`</p>\n");
  // Growing the vector writes to the parser and allocates for it after its builder has gone.
  kept->OpeningCharacters.push_back(U'~');
  EXPECT_EQ(kept->OpeningCharacters.size(), 2u);
}

// Pipelines built, used and dropped on several threads at once give what one thread gives; a
// pipeline built on one thread is dropped on another.
TEST(PipelineMemoryTest, PipelinesBuiltOnSeveralThreadsAtOnce) {
  const std::string text =
      "# Title\n\n| a | b |\n|---|---|\n| *c* | $d$ |\n\n- [x] e[^1]\n\n[^1]: f\n";
  // Each call makes a builder of its own, so the threads share none.
  const auto build = [] {
    MarkdownPipelineBuilder builder;
    MarkdownExtensions::UseAdvancedExtensions(builder);
    return builder.Build();
  };
  const std::string expected = Markdown::ToHtml(text, build());
  // Both vectors get their full size before the threads start, so each thread writes only its own
  // slot and no vector moves. A result stays empty unless some output differs.
  std::vector<std::string> results(4);
  std::vector<std::shared_ptr<MarkdownPipeline>> handedOver(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < results.size(); ++t) {
    // t is copied because the loop goes on changing it; the rest is captured by reference and
    // outlives the join.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        const std::string html = Markdown::ToHtml(text, build());
        if (html != expected) results[t] = html;
      }
      handedOver[t] = build();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, "");
  for (const auto& pipeline : handedOver) EXPECT_EQ(Markdown::ToHtml(text, pipeline), expected);
  // Drops the pipelines on the test's thread, although the workers built them.
  handedOver.clear();
}

}  // namespace
}  // namespace ZarodorTests
