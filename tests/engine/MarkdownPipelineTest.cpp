/*
 * Checks how a builder turns its extensions, parser lists and document handlers into a pipeline,
 * and how that pipeline prepares, lends and takes back HTML renderers. The tests watch this from
 * outside, through counters in an extension, handlers subscribed to parser events, and the state
 * of a renderer rented after a conversion. A rental ends when its object leaves scope, so the
 * inner braces decide when a renderer is back in the pool. The default pipeline is shared by the
 * whole process, so a handler put on it here is taken off again before the test ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/Exceptions.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/ListBlock.h"
#include "engine/syntax/ListItemBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/inlines/EmphasisInline.h"
#include "engine/syntax/inlines/LinkInline.h"
#include "engine/syntax/inlines/LiteralInline.h"
#include "tests/engine/parsers/TestParsers.h"

namespace ZarodorTests {
namespace {

using Zarodor::IMarkdownExtension;
using Zarodor::Markdown;
using Zarodor::MarkdownPipeline;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Renderers::HtmlRenderer;
using Zarodor::Renderers::IMarkdownRenderer;
using Zarodor::Syntax::MarkdownDocument;

// Counts its two set-ups and runs an optional action in the builder step.
class CountingExtension final : public IMarkdownExtension {
 public:
  // Without an action the stored function is empty, and the builder step tests for that first,
  // since calling an empty std::function throws.
  explicit CountingExtension(std::function<void(MarkdownPipelineBuilder&)> onBuild = {})
      : onBuild_(std::move(onBuild)) {}

  // The count goes up before the action runs, so a set-up whose action throws is counted too.
  void Setup(MarkdownPipelineBuilder& builder) override {
    ++BuilderSetups;
    if (onBuild_) onBuild_(builder);
  }
  // Runs when the pipeline prepares a renderer, not once per conversion. The address is kept so
  // that a test can tell whether a later rental hands out the same object.
  void Setup(MarkdownPipeline&, IMarkdownRenderer& renderer) override {
    ++RendererSetups;
    LastRenderer.store(&renderer);
  }

  // Atomic because threads that convert through one pipeline share this extension and may have
  // renderers set up at the same time.
  std::atomic<int> BuilderSetups{0};
  std::atomic<int> RendererSetups{0};
  std::atomic<IMarkdownRenderer*> LastRenderer{nullptr};

 private:
  std::function<void(MarkdownPipelineBuilder&)> onBuild_;
};

TEST(MarkdownPipelineTest, BuildTwiceGivesTheSamePipelineAndSetsUpOnce) {
  MarkdownPipelineBuilder builder;
  // The builder takes the extension over, and the plain pointer stays usable after the build
  // because the pipeline then holds the same object, as the last check shows.
  auto* extension = builder.Extensions.Add(std::make_unique<CountingExtension>());
  const auto first = builder.Build();
  const auto second = builder.Build();
  // Shared pointers compare by address, so this asks for the same object and not merely an equal
  // one.
  EXPECT_EQ(first, second);
  EXPECT_EQ(extension->BuilderSetups, 1);
  EXPECT_EQ(first->Extensions.Count(), 1);
  EXPECT_EQ(first->Extensions[0], extension);
}

TEST(MarkdownPipelineTest, BuilderChangesAfterBuildNeverReachThePipeline) {
  MarkdownPipelineBuilder builder;
  // Read before the build, so that the later comparison has a number the added parser cannot have
  // changed.
  const int blockParsers = builder.BlockParsers.Count();
  const auto pipeline = builder.Build();
  EXPECT_EQ(pipeline->BlockParsers().Count(), blockParsers);
  builder.BlockParsers.Add(std::make_unique<TestParagraphParser>());
  builder.PreciseSourceLocation = true;
  // A second build returns the pipeline already made, so the late parser and the changed flag are
  // ignored without an error.
  EXPECT_EQ(builder.Build(), pipeline);
  EXPECT_EQ(pipeline->BlockParsers().Count(), blockParsers);
  EXPECT_FALSE(pipeline->PreciseSourceLocation);
}

TEST(MarkdownPipelineTest, RenderingTwiceReusesOneRendererSetUpOnce) {
  MarkdownPipelineBuilder builder;
  auto* extension = builder.Extensions.Add(std::make_unique<CountingExtension>());
  const auto pipeline = builder.Build();
  auto document = Zarodor::Parsers::MarkdownParser::Parse("a", pipeline);
  const std::string first = Markdown::ToHtml(*document, pipeline);
  // Taken between the two conversions: this is the renderer that the first one had prepared, and
  // the direct rental below must give it back.
  IMarkdownRenderer* renderer = extension->LastRenderer;
  const std::string second = Markdown::ToHtml(*document, pipeline);
  EXPECT_EQ(first, second);
  EXPECT_EQ(extension->RendererSetups, 1);
  EXPECT_NE(dynamic_cast<HtmlRenderer*>(renderer), nullptr);
  {
    auto rented = pipeline->RentHtmlRenderer();
    EXPECT_EQ(static_cast<IMarkdownRenderer*>(rented.Instance()), renderer);
  }
  // Checked again because the direct rental, too, must take the pooled renderer and not prepare
  // another.
  EXPECT_EQ(extension->RendererSetups, 1);
}

TEST(MarkdownPipelineTest, EmptyMarkdownGivesEmptyHtml) {
  EXPECT_EQ(Markdown::ToHtml(""), "");
  EXPECT_EQ(Markdown::ToHtml("", MarkdownPipelineBuilder().Build()), "");
}

TEST(MarkdownPipelineTest, DefaultPipelineIsBuiltOnceWithoutExtensions) {
  const auto& pipeline = Markdown::DefaultPipeline();
  EXPECT_EQ(pipeline, Markdown::DefaultPipeline());
  EXPECT_EQ(pipeline->Extensions.Count(), 0);
  EXPECT_FALSE(pipeline->PreciseSourceLocation);
  EXPECT_FALSE(pipeline->TrackTrivia);
  // A null pipeline falls back to the default one, while a pipeline the caller passes comes back
  // unchanged.
  EXPECT_EQ(Markdown::GetPipeline(nullptr, "x"), pipeline);
  const auto own = MarkdownPipelineBuilder().Build();
  EXPECT_EQ(Markdown::GetPipeline(own, "x"), own);
}

// Build fixes the list of handlers. The one added before it runs once per document, so twice for
// the two conversions; the one removed before it and the one added after it stay at zero.
TEST(MarkdownPipelineTest, DocumentProcessedSubscribersAreTakenAtBuild) {
  MarkdownPipelineBuilder builder;
  int before = 0;
  int removed = 0;
  int after = 0;
  builder.AddDocumentProcessed([&](MarkdownDocument&) { ++before; });
  const auto token = builder.AddDocumentProcessed([&](MarkdownDocument&) { ++removed; });
  EXPECT_TRUE(builder.RemoveDocumentProcessed(token));
  // A token is good for one removal: the second try finds nothing and reports false.
  EXPECT_FALSE(builder.RemoveDocumentProcessed(token));
  const auto pipeline = builder.Build();
  builder.AddDocumentProcessed([&](MarkdownDocument&) { ++after; });
  Markdown::ToHtml("x", pipeline);
  Markdown::ToHtml("y", pipeline);
  EXPECT_EQ(before, 2);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(after, 0);
}

// The paragraph parser of `pipeline`.
Zarodor::Parsers::BlockParser& ParagraphParserOf(MarkdownPipeline& pipeline) {
  // Gives the first parser that reports itself as a paragraph parser. The pipeline owns it, so the
  // reference must not outlive the pipeline.
  for (const auto& parser : pipeline.BlockParsers()) {
    if (parser->IsParagraphParser()) return *parser;
  }
  throw std::logic_error("no paragraph parser");
}

// A handler of a block parser's `Closed` event sees the same document on the default pipeline
// as on one a builder made: here every paragraph still holds its inlines when the document's
// inline phase ends.
TEST(MarkdownPipelineTest, ClosedHandlersSeeTheWholeDocumentOnEveryPipeline) {
  const auto made = MarkdownPipelineBuilder().Build();
  for (const auto& pipeline : {Markdown::DefaultPipeline(), made}) {
    // Starts at -1 so that a phase end that was not reached differs from one that found no
    // inlines, which gives 0.
    int withInlines = -1;
    const MarkdownDocument* watched = nullptr;
    Zarodor::Parsers::BlockParser& paragraphs = ParagraphParserOf(*pipeline);
    const auto token = paragraphs.Closed.Subscribe(
        [&](Zarodor::Parsers::BlockProcessor& processor, Zarodor::Syntax::Block&) {
          MarkdownDocument* document = processor.Document();
          // Closed fires for each of the three paragraphs, but the document needs one
          // subscription: the first call makes it and the other two return here.
          if (document == watched) return;
          watched = document;
          // The handler keeps a plain pointer to the document. That holds because the subscription
          // sits on that same document and is called while it is being parsed.
          document->ProcessInlinesEnd().Subscribe(
              [&withInlines, document](Zarodor::Parsers::InlineProcessor&,
                                       Zarodor::Syntax::Inlines::Inline*) {
                withInlines = 0;
                for (Zarodor::Syntax::Block* block : document->Children()) {
                  // A paragraph whose inlines were already rendered and dropped would have none
                  // here, and the count would stay below 3.
                  const auto* paragraph = dynamic_cast<Zarodor::Syntax::ParagraphBlock*>(block);
                  if (paragraph != nullptr && paragraph->Inline() != nullptr) ++withInlines;
                }
              });
        });
    EXPECT_EQ(Markdown::ToHtml("one\n\ntwo\n\nthree\n", pipeline),
              "<p>one</p>\n<p>two</p>\n<p>three</p>\n");
    // The handler refers to variables of this loop pass, and the default pipeline outlives them,
    // so it has to be gone before the pass ends.
    EXPECT_TRUE(paragraphs.Closed.Unsubscribe(token));
    EXPECT_EQ(withInlines, 3);
  }
}

// A handler on the leaves of a parser, added after the build, may keep their inlines: the
// conversions then parse the whole document first.
TEST(MarkdownPipelineTest, InlinesProcessedHandlerAddedAfterBuildKeepsTheWholeTree) {
  const auto pipeline = MarkdownPipelineBuilder().Build();
  // A precondition: if the pipeline could not render in stages to begin with, the check after the
  // subscription would prove nothing.
  ASSERT_TRUE(pipeline->MayRenderInStages());
  std::vector<const Zarodor::Syntax::LeafBlock*> seen;
  int lost = 0;
  const auto token = ParagraphParserOf(*pipeline).InlinesProcessed.Subscribe(
      [&](Zarodor::Parsers::InlineProcessor&, Zarodor::Syntax::LeafBlock& leaf) {
        // Every new leaf looks back at all earlier ones, so inlines dropped at any point before
        // the last leaf are noticed. The stored pointers are valid only while the document lives,
        // which is why they are read here and not after the conversion.
        for (const auto* earlier : seen) lost += earlier->Inline() == nullptr ? 1 : 0;
        seen.push_back(&leaf);
      });
  // Subscribing is enough to switch stages off, without a new build.
  EXPECT_FALSE(pipeline->MayRenderInStages());
  std::string markdown;
  for (int i = 0; i < 200; ++i) markdown += "p\n\n";
  // Each paragraph gives the 9 bytes of "<p>p</p>" and its line break, so 200 of them give 1800.
  EXPECT_EQ(Markdown::ToHtml(markdown, pipeline).size(), 200 * std::string("<p>p</p>\n").size());
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_EQ(lost, 0);
  EXPECT_TRUE(ParagraphParserOf(*pipeline).InlinesProcessed.Unsubscribe(token));
}

// What a document-processed handler changes is rendered, on the default pipeline too.
TEST(MarkdownPipelineTest, DocumentProcessedChangesReachTheHtmlOnEveryPipeline) {
  // Puts a class on the first block, so the document must hold at least one. The class shows up in
  // the HTML only if rendering starts after the handler has run.
  const Zarodor::ProcessDocumentDelegate addClass = [](MarkdownDocument& document) {
    Zarodor::Renderers::Html::HtmlAttributesExtensions::GetAttributes(*document[0], document)
        .AddClass("seen");
  };
  MarkdownPipelineBuilder builder;
  builder.AddDocumentProcessed(addClass);
  EXPECT_EQ(Markdown::ToHtml("x\n", builder.Build()), "<p class=\"seen\">x</p>\n");

  // The default pipeline has no builder at hand, so its handler list is set directly. This changes
  // shared state: no other thread may convert through it until the list is cleared.
  MarkdownPipeline& standard = *Markdown::DefaultPipeline();
  standard.DocumentProcessed =
      std::make_shared<const std::vector<Zarodor::ProcessDocumentSubscription>>(
          std::vector<Zarodor::ProcessDocumentSubscription>{{1, addClass, {}}});
  const std::string html = Markdown::ToHtml("x\n");
  // Cleared before the checks, and the last one shows that later conversions no longer see the
  // handler.
  standard.DocumentProcessed = nullptr;
  EXPECT_EQ(html, "<p class=\"seen\">x</p>\n");
  EXPECT_EQ(Markdown::ToHtml("x\n"), "<p>x</p>\n");
}

TEST(MarkdownPipelineTest, DocumentProcessedSubscriptionsFromManyThreads) {
  MarkdownPipelineBuilder builder;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&builder] {
      for (int i = 0; i < 50; ++i) {
        const auto token = builder.AddDocumentProcessed([](MarkdownDocument&) {});
        // Of the 50 handlers a thread adds, those with an even index go again and 25 stay, so 8
        // threads leave 200. An update lost between threads would change that total.
        if (i % 2 == 0) builder.RemoveDocumentProcessed(token);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // A fatal check, because the next line dereferences the pointer.
  ASSERT_NE(builder.DocumentProcessed(), nullptr);
  EXPECT_EQ(builder.DocumentProcessed()->size(), 8u * 25u);
}

TEST(MarkdownPipelineTest, ExtensionThatAddsAnExtensionMakesBuildFail) {
  MarkdownPipelineBuilder builder;
  // The action adds to the list that Build is walking at that moment. Build reports this as an
  // error and does not go on with a list that changed under it.
  builder.Extensions.Add(std::make_unique<CountingExtension>(
      [](MarkdownPipelineBuilder& b) { b.Extensions.Add(std::make_unique<CountingExtension>()); }));
  try {
    builder.Build();
    FAIL() << "no error";
  } catch (const Zarodor::Helpers::InvalidOperationException& error) {
    EXPECT_EQ(std::string(error.what()),
              "Collection was modified; enumeration operation may not execute.");
  }
}

TEST(MarkdownPipelineTest, NullExtensionOrParserListsAreRefused) {
  MarkdownPipelineBuilder builder;
  // Adding a null extension is accepted; the error comes from the build.
  builder.Extensions.Add(std::unique_ptr<IMarkdownExtension>());
  try {
    builder.Build();
    FAIL() << "no error";
  } catch (const Zarodor::Helpers::InvalidOperationException& error) {
    EXPECT_EQ(std::string(error.what()), "An extension cannot be null");
  }

  // Returns the parameter name carried by the exception, or "none" when the action succeeds. An
  // exception of another type passes through and fails the test.
  auto names = [](std::function<void()> action) {
    try {
      action();
    } catch (const Zarodor::Helpers::ArgumentNullException& error) {
      return error.ParamName();
    }
    return std::string("none");
  };
  // Of the two parser lists only the block list is null here, and in the next case only the inline
  // list, so each error can be traced to its own argument.
  EXPECT_EQ(names([] {
              MarkdownPipeline({}, nullptr,
                               std::make_unique<Zarodor::Parsers::InlineParserList>(
                                   Zarodor::Helpers::OrderedList<Zarodor::Parsers::InlineParser>()),
                               nullptr, nullptr);
            }),
            "blockParsers");
  EXPECT_EQ(names([] {
              MarkdownPipeline({},
                               std::make_unique<Zarodor::Parsers::BlockParserList>(
                                   Zarodor::Helpers::OrderedList<Zarodor::Parsers::BlockParser>()),
                               nullptr, nullptr, nullptr);
            }),
            "inlineParsers");
  EXPECT_EQ(names([] { MarkdownPipelineBuilder().Build()->Setup(nullptr); }), "renderer");
}

TEST(MarkdownPipelineTest, CallerWriterRenderersWriteThereAndGoBackToTheDummyWriter) {
  const auto pipeline = MarkdownPipelineBuilder().Build();
  Zarodor::Helpers::FastStringWriter mine;
  // Kept beyond the rental on purpose: the pool holds the renderer as long as the pipeline lives,
  // so its state can be read after it went back.
  HtmlRenderer* renderer = nullptr;
  {
    auto rented = pipeline->RentHtmlRenderer(&mine);
    renderer = rented.Instance();
    EXPECT_EQ(&renderer->Writer(), &mine);
    renderer->Write("hello").WriteLine();
  }
  EXPECT_EQ(mine.ToString(), "hello\n");
  // A pooled renderer that still pointed at the caller's writer would be left with a dangling
  // pointer once that writer is destroyed.
  EXPECT_EQ(&renderer->Writer(), &MarkdownPipeline::HtmlRendererCache::DummyWriter());
  EXPECT_TRUE(renderer->PreviousWasLine);
}

TEST(MarkdownPipelineTest, OwnWriterRendererPointedElsewhereGetsItsWriterBack) {
  const auto pipeline = MarkdownPipelineBuilder().Build();
  Zarodor::Helpers::TextWriter* own = nullptr;
  // Declared outside the block so that it outlives the rental that is pointed at it.
  Zarodor::Helpers::FastStringWriter other;
  {
    auto rented = pipeline->RentHtmlRenderer();
    own = &rented->Writer();
    rented->SetWriter(&other);
    rented->Write("x");
  }
  EXPECT_EQ(other.ToString(), "x");
  auto rented = pipeline->RentHtmlRenderer();
  // The same address shows both that the pool gave the same renderer and that its own writer was
  // put back in place of the other one.
  EXPECT_EQ(&rented->Writer(), own);
  EXPECT_EQ(rented->Writer().ToString(), "");
}

// A document whose rendering fails, with the depth limit, inside the given construct.
std::unique_ptr<MarkdownDocument> FailingDocument(bool insideImage) {
  // Builds the tree by hand: either a paragraph holding an image, or a list with one item holding
  // the paragraph. Nodes come from the document's New and are linked by plain pointers, so nothing
  // is freed here.
  auto document = std::make_unique<MarkdownDocument>();
  auto* paragraph = document->New<Zarodor::Syntax::ParagraphBlock>();
  auto* root = document->New<Zarodor::Syntax::Inlines::ContainerInline>();
  Zarodor::Syntax::Inlines::ContainerInline* innermost = root;
  if (insideImage) {
    auto* image = document->New<Zarodor::Syntax::Inlines::LinkInline>("/i", std::nullopt);
    image->IsImage = true;
    root->AppendChild(image);
    innermost = image;
  }
  // Each emphasis becomes the only child of the one before, which gives a chain 200 deep and takes
  // the renderer past its depth limit.
  for (int i = 0; i < 200; ++i) {
    auto* emphasis = document->New<Zarodor::Syntax::Inlines::EmphasisInline>();
    emphasis->DelimiterChar = '*';
    emphasis->DelimiterCount = 1;
    innermost->AppendChild(emphasis);
    innermost = emphasis;
  }
  paragraph->SetInline(root);
  if (insideImage) {
    document->Add(paragraph);
  } else {
    auto* list = document->New<Zarodor::Syntax::ListBlock>();
    auto* item = document->New<Zarodor::Syntax::ListItemBlock>();
    item->Add(paragraph);
    list->Add(item);
    document->Add(list);
  }
  return document;
}

TEST(MarkdownPipelineTest, RendererFailingHalfWayGoesBackToItsPoolAsItCame) {
  const auto pipeline = MarkdownPipelineBuilder().Build();
  auto control = std::make_unique<MarkdownDocument>();
  {
    // One pooled renderer, so that the failing renders and the check share it.
    auto rented = pipeline->RentHtmlRenderer();
  }
  // The renderer goes back at the end of each pass, so the second failure hits the same one that
  // already went through the first.
  for (bool insideImage : {true, false}) {
    auto failing = FailingDocument(insideImage);
    EXPECT_THROW(Markdown::ToHtml(*failing, pipeline), Zarodor::Helpers::ArgumentException);
    auto rented = pipeline->RentHtmlRenderer();
    EXPECT_TRUE(rented->EnableHtmlForInline);
    EXPECT_FALSE(rented->ImplicitParagraph);
    // A depth left above zero would count against the next conversion, which would then reach the
    // limit too early.
    EXPECT_EQ(rented->ChildrenDepth, 0);
    // HTML written before the failure must not turn up at the front of the next result.
    EXPECT_EQ(rented->Writer().ToString(), "");
  }
}

TEST(MarkdownPipelineTest, ConcurrentConversionsThroughOnePipeline) {
  MarkdownPipelineBuilder builder;
  auto* extension = builder.Extensions.Add(std::make_unique<CountingExtension>());
  const auto pipeline = builder.Build();
  std::vector<std::string> inputs;
  for (int i = 0; i < 16; ++i) {
    // The title, the quote and the length of the paragraph (0 to 750 characters) depend on the
    // index, so output mixed up between threads cannot pass for the right one.
    inputs.push_back("# Title " + std::to_string(i) + "\n\n> quote *" + std::to_string(i) +
                     "*\n\n" + std::string(static_cast<std::size_t>(i) * 50, 'x') + "\n\n---\n");
  }
  std::vector<std::string> expected;
  // Made on one thread before the others start, as the reference for every later comparison.
  for (const std::string& input : inputs) expected.push_back(Markdown::ToHtml(input, pipeline));

  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The thread number is captured by value, because the loop changes the variable while the
    // threads run.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 100; ++round) {
        // Spreads the threads over the inputs: in round 0 thread 0 takes input 0, thread 1 input
        // 7, thread 2 input 14 and thread 3 input 5 (21 modulo 16). In 100 rounds each thread
        // meets every input at least 6 times.
        const std::size_t k = static_cast<std::size_t>((t * 7 + round) % 16);
        if (Markdown::ToHtml(inputs[k], pipeline) != expected[k]) ++mismatches;
        Zarodor::Helpers::FastStringWriter writer;
        {
          auto document = Zarodor::Parsers::MarkdownParser::Parse(inputs[k], pipeline);
          // Declared after the document, so the renderer goes back before the document is
          // destroyed. The writer stands outside the braces and is read once the rental is over.
          auto rented = pipeline->RentHtmlRenderer(&writer);
          rented->Render(*document);
        }
        if (writer.ToString() != expected[k]) ++mismatches;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Covers 1600 conversions, two per round on each of 8 threads. The bound below, 17 set-ups, is
  // far under that and would break if renderers were prepared anew for each conversion.
  EXPECT_EQ(mismatches, 0);
  // Every renderer was prepared once: at most one per thread and writer kind, plus the first.
  EXPECT_LE(extension->RendererSetups, 8 * 2 + 1);
}

}  // namespace
}  // namespace ZarodorTests
