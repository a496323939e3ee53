/*
 * Drives the Markdown entry points through awkward situations: handlers swapped during a
 * conversion, subscribers, set-up and writers that throw, set-up run twice, many threads at once,
 * and nesting beyond the limits. Most tests follow one pattern: take the expected HTML from an
 * undisturbed conversion, disturb a pipeline, then convert again with the same pipeline and
 * compare. Reusing that pipeline is the point, because its pooled renderers and processors would
 * carry leftovers into the later output.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/Exceptions.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/helpers/TextWriter.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/syntax/Block.h"
#include "engine/syntax/MarkdownDocument.h"

namespace ZarodorTests {
namespace {

using Zarodor::Markdown;
using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipeline;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::ProcessDocumentHandlers;
using Zarodor::ProcessDocumentSubscription;
using Zarodor::Syntax::Block;
using Zarodor::Syntax::MarkdownDocument;

// One input that touches many extension syntaxes at once, so state left behind by a single parser
// or renderer has a good chance of changing the output. The tests compare its HTML with another
// conversion's and not with a fixed string.
const char* const kRichDocument =
    "# Title {#t}\n\nA *b* **c** ~~d~~ [link](/u) and[^1] $x$ :smile: ++ins++\n\n"
    "> quote\n\n- [ ] task\n- two\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n"
    "Term\n:   Definition\n\n::: note\ninside\n:::\n\n*[HTML]: Hyper\n\nHTML here\n\n"
    "[^1]: The note.\n\n```mermaid\ngraph\n```\n\nwww.example.com\n";

// Wraps the subscriptions in a shared pointer to a const list. A change of handlers therefore
// swaps the whole pointer and leaves a list that a running conversion holds as it was.
ProcessDocumentHandlers Handlers(std::vector<ProcessDocumentSubscription> subscriptions) {
  return std::make_shared<const std::vector<ProcessDocumentSubscription>>(std::move(subscriptions));
}

// A handler that replaces the subscriptions it was called from must not pull them from under
// the conversion walking them.
TEST(MarkdownApiEdges, HandlerReplacingThePipelineHandlersMidConversion) {
  const auto pipeline = MarkdownPipelineBuilder().Build();
  int calls = 0;
  // The first handler drops the pipeline's reference to the very list that holds its own closure.
  // The conversion has to keep a reference of its own for the second handler still to run, which
  // makes calls 2.
  pipeline->DocumentProcessed = Handlers({{1,
                                           [&](MarkdownDocument&) {
                                             ++calls;
                                             pipeline->DocumentProcessed = nullptr;
                                           },
                                           {}},
                                          {2, [&](MarkdownDocument&) { ++calls; }, {}}});
  EXPECT_EQ(Markdown::ToHtml("x\n", pipeline), "<p>x</p>\n");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Markdown::ToHtml("y\n", pipeline), "<p>y</p>\n");
  // Still 2, because the second conversion starts with no handlers at all.
  EXPECT_EQ(calls, 2);
}

// A whole-document handler subscribed while a conversion runs in stages is not handed that
// conversion's document (its inlines are gone already); the next conversion sees it.
TEST(MarkdownApiEdges, WholeDocumentHandlerAddedDuringAStagedConversion) {
  const auto pipeline = MarkdownPipelineBuilder().Build();
  int wholeCalls = 0;
  std::string seen;
  // Records the number of blocks in each document it is handed, so the test can tell which
  // conversion reached it.
  const Zarodor::ProcessDocumentDelegate whole = [&](MarkdownDocument& document) {
    ++wholeCalls;
    seen += std::to_string(document.Count());
  };
  // Only a block handler is subscribed at first, which puts the conversion on the staged road. Its
  // call for a top-level block installs the whole-document handler while that conversion is still
  // running.
  pipeline->DocumentProcessed =
      Handlers({{1, {}, [&](Block&, MarkdownDocument&) {
                   pipeline->DocumentProcessed = Handlers({{2, whole, {}}});
                 }}});
  EXPECT_EQ(Markdown::ToHtml("*a*\n\n*b*\n", pipeline), "<p><em>a</em></p>\n<p><em>b</em></p>\n");
  EXPECT_EQ(Markdown::ToHtml("*a*\n", pipeline), "<p><em>a</em></p>\n");
  // One call with the count "1" can only come from the second input, which has one paragraph. The
  // first has two and would have added a "2".
  EXPECT_EQ(wholeCalls, 1);
  EXPECT_EQ(seen, "1");
}

// Builds a new pipeline on each call, so tests that use it share no pools or subscriptions with
// one another.
std::shared_ptr<MarkdownPipeline> AdvancedPipeline() {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::Configure(builder, "advanced+emojis+smartypants");
  return builder.Build();
}

// A subscriber that fails makes its conversion fail, on either road; the renderers and
// processors it held go back to their pools fit for the next conversion.
TEST(MarkdownApiEdges, FailingSubscriberLeavesThePipelineUsable) {
  MarkdownPipelineBuilder reference;
  MarkdownExtensions::Configure(reference, "advanced+emojis+smartypants");
  // The expected text comes from a separate pipeline without any subscriber, so it can't be
  // affected by the failures provoked below.
  const std::string expected = Markdown::ToHtml(kRichDocument, reference.Build());
  // The false round subscribes per top-level block, the true round per whole document.
  for (bool wholeDocument : {false, true}) {
    MarkdownPipelineBuilder builder;
    MarkdownExtensions::Configure(builder, "advanced+emojis+smartypants");
    // Read by the subscriber at call time. Clearing it later cures the failure without a new
    // Build, so the later conversions run on the pipeline that has just failed twice.
    std::atomic<bool> fail{true};
    const auto check = [&] {
      if (fail) throw std::runtime_error("subscriber");
    };
    if (wholeDocument) {
      builder.AddDocumentProcessed([&](MarkdownDocument&) { check(); });
    } else {
      builder.AddTopLevelBlockProcessed([&](Block&, MarkdownDocument&) { check(); });
    }
    const auto pipeline = builder.Build();
    EXPECT_THROW(Markdown::ToHtml(kRichDocument, pipeline), std::runtime_error);
    // Takes whatever was written before the throw and is then dropped; the successful run below
    // gets a fresh writer so the comparison starts from empty.
    Zarodor::Helpers::FastStringWriter partial;
    EXPECT_THROW(Markdown::WriteHtml(kRichDocument, partial, pipeline), std::runtime_error);
    fail = false;
    EXPECT_EQ(Markdown::ToHtml(kRichDocument, pipeline), expected) << wholeDocument;
    Zarodor::Helpers::FastStringWriter writer;
    Markdown::WriteHtml(kRichDocument, writer, pipeline);
    EXPECT_EQ(writer.ToString(), expected) << wholeDocument;
  }
}

// An extension's renderer set-up that fails makes the rental fail, and nothing of that
// renderer stays behind; once it succeeds, conversions work.
class FailingRendererSetup final : public Zarodor::IMarkdownExtension {
 public:
  void Setup(MarkdownPipelineBuilder&) override {}
  void Setup(MarkdownPipeline&, Zarodor::Renderers::IMarkdownRenderer&) override {
    // Starting at 2, the counter is tested as 2, 1 and 0: the first two set-ups throw and the
    // third passes. After that it is negative, so later set-ups pass too.
    if (Failures-- > 0) throw std::runtime_error("setup");
  }
  int Failures = 2;
};

TEST(MarkdownApiEdges, FailingRendererSetupLeavesThePipelineUsable) {
  MarkdownPipelineBuilder builder;
  builder.Extensions.Add(std::make_unique<FailingRendererSetup>());
  const auto pipeline = builder.Build();
  // The two failures are spent on one call each of ToHtml and WriteHtml, so both entry points meet
  // a failing set-up before the first success.
  EXPECT_THROW(Markdown::ToHtml("x\n", pipeline), std::runtime_error);
  Zarodor::Helpers::FastStringWriter writer;
  EXPECT_THROW(Markdown::WriteHtml("x\n", writer, pipeline), std::runtime_error);
  EXPECT_EQ(Markdown::ToHtml("*x*\n", pipeline), "<p><em>x</em></p>\n");
  Markdown::WriteHtml("y\n", writer, pipeline);
  // The writer is the one used in the failed call, so an exact match also shows that the failed
  // call wrote nothing to it.
  EXPECT_EQ(writer.ToString(), "<p>y</p>\n");
}

// A writer that fails mid-way: the renderer goes back to the pool and the next conversion
// writes a whole document of its own.
class FailingWriter final : public Zarodor::Helpers::TextWriter {
 public:
  void Write(char) override {
    // Counts calls and not characters: forty writes succeed, and the 41st and all later ones
    // throw. Both overloads share the counter.
    if (++writes_ > 40) throw std::runtime_error("disk full");
  }
  void Write(std::string_view) override {
    if (++writes_ > 40) throw std::runtime_error("disk full");
  }

 private:
  int writes_ = 0;
};

// Relies on kRichDocument needing more than forty writes; a much shorter input would finish
// without the expected throw.
TEST(MarkdownApiEdges, RendererReusedAfterAFailedWrite) {
  const auto pipeline = AdvancedPipeline();
  const std::string expected = Markdown::ToHtml(kRichDocument, pipeline);
  // Repeats the failure so that a renderer returned after one failed write can be rented and fail
  // again. Each round then checks both the writer and the string road.
  for (int round = 0; round < 3; ++round) {
    FailingWriter failing;
    EXPECT_THROW(Markdown::WriteHtml(kRichDocument, failing, pipeline), std::runtime_error);
    Zarodor::Helpers::FastStringWriter writer;
    Markdown::WriteHtml(kRichDocument, writer, pipeline);
    EXPECT_EQ(writer.ToString(), expected);
    EXPECT_EQ(Markdown::ToHtml(kRichDocument, pipeline), expected);
  }
}

// Set-up run twice (a caller's `MarkdownPipeline::Setup` on a pooled renderer, an extension's
// builder set-up before `Build` runs it again) adds nothing twice.
TEST(MarkdownApiEdges, SetupTwiceChangesNothing) {
  const auto pipeline = AdvancedPipeline();
  const std::string expected = Markdown::ToHtml(kRichDocument, pipeline);
  {
    // The inner scope ends the rental, which returns the renderer to the pool before the
    // conversion below; that conversion can then rent the one that was set up twice.
    auto rented = pipeline->RentHtmlRenderer();
    const int renderers = rented->ObjectRenderers().Count();
    pipeline->Setup(rented.Instance());
    EXPECT_EQ(rented->ObjectRenderers().Count(), renderers);
  }
  EXPECT_EQ(Markdown::ToHtml(kRichDocument, pipeline), expected);

  MarkdownPipelineBuilder builder;
  MarkdownExtensions::Configure(builder, "advanced+emojis+smartypants");
  // Runs each extension's builder set-up by hand. Build runs it a second time, so the parser
  // counts are taken in between and must be the same afterwards.
  for (int i = 0; i < builder.Extensions.Count(); ++i) builder.Extensions[i]->Setup(builder);
  const int blockParsers = builder.BlockParsers.Count();
  const int inlineParsers = builder.InlineParsers.Count();
  const auto twice = builder.Build();
  EXPECT_EQ(twice->BlockParsers().Count(), blockParsers);
  EXPECT_EQ(twice->InlineParsers().Count(), inlineParsers);
  EXPECT_EQ(Markdown::ToHtml(kRichDocument, twice), expected);
}

// One pipeline with every family, shared by threads converting on both roads and both writer
// kinds while the subscriptions change.
TEST(MarkdownApiEdges, SharedAdvancedPipelineUnderManyThreads) {
  const auto pipeline = AdvancedPipeline();
  std::vector<std::string> inputs;
  // Each input ends in its own number, so text that leaks from one thread's conversion into
  // another's shows up as a mismatch.
  for (int i = 0; i < 8; ++i) {
    inputs.push_back(std::string(kRichDocument) + "\nextra " + std::to_string(i) + "[^1]\n");
  }
  std::vector<std::string> expected;
  // Computed on this thread before any other starts, so the expected strings come from undisturbed
  // runs.
  for (const std::string& input : inputs) expected.push_back(Markdown::ToHtml(input, pipeline));

  std::atomic<int> mismatches{0};
  std::atomic<bool> stop{false};
  std::thread changer([&] {
    // Both handlers do nothing. Swapping them changes the road a conversion takes but must not
    // change its output.
    const Zarodor::ProcessTopLevelBlockDelegate blocks = [](Block&, MarkdownDocument&) {};
    const Zarodor::ProcessDocumentDelegate whole = [](MarkdownDocument&) {};
    // Cycles through block handler, whole-document handler and none until told to stop, so
    // conversions can start under each of the three.
    for (int i = 0; !stop; ++i) {
      if (i % 3 == 0) pipeline->DocumentProcessed = Handlers({{1, {}, blocks}});
      if (i % 3 == 1) pipeline->DocumentProcessed = Handlers({{2, whole, {}}});
      if (i % 3 == 2) pipeline->DocumentProcessed = nullptr;
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 40; ++round) {
        // Spreads the threads over the inputs: in round 0, threads 0 to 5 take inputs 0, 3, 6, 1,
        // 4 and 7. Forty rounds take each thread through all eight inputs five times.
        const std::size_t k = static_cast<std::size_t>((t * 3 + round) % 8);
        // Workers only count mismatches in an atomic; the single assertion is made on the main
        // thread after all joins.
        if (Markdown::ToHtml(inputs[k], pipeline) != expected[k]) ++mismatches;
        Zarodor::Helpers::FastStringWriter writer;
        Markdown::WriteHtml(inputs[k], writer, pipeline);
        if (writer.ToString() != expected[k]) ++mismatches;
      }
    });
  }
  // The workers are joined first so that handlers keep changing for as long as they convert. The
  // flag must be set before joining the changer, whose loop ends only on it.
  for (auto& thread : threads) thread.join();
  stop = true;
  changer.join();
  EXPECT_EQ(mismatches, 0);
}

// Nesting past the limits fails with the documented error, wherever the parse or the render
// stops, and the pooled processors and renderers that were in use serve the next conversion as
// fresh ones would.
TEST(MarkdownApiEdges, DepthErrorLeavesThePipelineUsable) {
  const auto pipeline = AdvancedPipeline();
  const std::string expected = Markdown::ToHtml(kRichDocument, pipeline);
  // Each input nests by another construct: quotes, indented lists, emphasis, link brackets, and
  // lists alternating with quotes.
  const std::string deep[] = {
      std::string(100000, '>') + " x\n",
      [] {
        std::string list;
        // Item i is indented by 2 * i spaces, so each item opens a list inside the one before, 300
        // levels in all.
        for (int i = 0; i < 300; ++i)
          list += std::string(static_cast<std::size_t>(i) * 2, ' ') + "- a\n";
        return list;
      }(),
      std::string(100000, '*') + "x" + std::string(100000, '*') + "\n",
      std::string(300, '[') + "x" + std::string(300, ']') + "(/u)\n",
      "- > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > "
      "- > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > "
      "- > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > - > x\n",
  };
  for (const std::string& input : deep) {
    // Runs each input with the advanced pipeline and again with an empty pipeline pointer.
    for (const auto& used : {pipeline, std::shared_ptr<MarkdownPipeline>()}) {
      try {
        Markdown::ToHtml(input, used);
      } catch (const Zarodor::Helpers::ArgumentException& error) {
        // The text is checked when an ArgumentException arrives. An input that converts is
        // accepted as well, while an exception of another type fails the test.
        EXPECT_EQ(std::string(error.what()),
                  "Markdown elements in the input are too deeply nested - depth limit exceeded. "
                  "Input is most likely not sensible or is a very large table.");
      }
      // Runs after each attempt, whether it threw or not, on the pipeline shared by all inputs.
      // The failure message shows only 20 characters because some inputs are over 100000 long.
      EXPECT_EQ(Markdown::ToHtml(kRichDocument, pipeline), expected) << input.substr(0, 20);
      // The same check for a conversion that is given no pipeline.
      EXPECT_EQ(Markdown::ToHtml("> *a*\n"), "<blockquote>\n<p><em>a</em></p>\n</blockquote>\n");
    }
  }
}

}  // namespace
}  // namespace ZarodorTests
