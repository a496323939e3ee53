/*
 * Checks the task list extension at three points: its registration in a pipeline builder, its HTML
 * output with inline tags turned off, and its output through the Markdown normalising renderer.
 * The parsing tests share a pipeline configured by the string "tasklists", which must be used both
 * to parse and to set up the renderer. The expected texts also fix the letter case of a ticked
 * marker, which differs between the two outputs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/tasklists/TaskList.h"
#include "engine/extensions/tasklists/TaskListExtension.h"
#include "engine/extensions/tasklists/TaskListInlineParser.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/parsers/inlines/LinkInlineParser.h"
#include "engine/renderers/normalize/NormalizeRenderer.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/ListBlock.h"
#include "engine/syntax/ListItemBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::TaskLists::TaskList;
using Zarodor::Extensions::TaskLists::TaskListExtension;
using Zarodor::Extensions::TaskLists::TaskListInlineParser;
using Zarodor::Parsers::Inlines::LinkInlineParser;

std::shared_ptr<Zarodor::MarkdownPipeline> TaskListPipeline() {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::Configure(builder, std::string_view("tasklists"));
  return builder.Build();
}

// The first inline of the first item's paragraph.
Zarodor::Syntax::Inlines::Inline* FirstItemInline(Zarodor::Syntax::MarkdownDocument& document) {
  // The casts are unchecked, so the text must start with a list whose first item starts with a
  // paragraph or other leaf block.
  auto* list = static_cast<Zarodor::Syntax::ListBlock*>(document[0]);
  auto* item = static_cast<Zarodor::Syntax::ListItemBlock*>((*list)[0]);
  auto* paragraph = static_cast<Zarodor::Syntax::LeafBlock*>((*item)[0]);
  return paragraph->Inline()->FirstChild();
}

TEST(TaskListExtension, WithoutALinkParserNothingIsInserted) {
  MarkdownPipelineBuilder builder;
  // The link parser has to be gone before Setup runs, because Setup looks for it in the builder at
  // that moment.
  builder.InlineParsers.Remove(builder.InlineParsers.Find<LinkInlineParser>());
  TaskListExtension().Setup(builder);
  EXPECT_FALSE(builder.InlineParsers.Contains<TaskListInlineParser>());
}

TEST(TaskListExtension, WithoutInlineHtmlTheMarkerIsWrittenAsText) {
  auto pipeline = TaskListPipeline();
  auto document = Zarodor::Parsers::MarkdownParser::Parse("- [X] a\n- [ ] b\n", pipeline);
  Zarodor::Helpers::FastStringWriter writer;
  auto renderer = pipeline->RentHtmlRenderer(&writer);
  // Block tags stay enabled, so the ul and li elements keep their classes and only the checkbox
  // turns into text. The source's [X] comes out as [x].
  renderer->EnableHtmlForInline = false;
  renderer->Render(*document);
  EXPECT_EQ(writer.ToString(),
            "<ul class=\"contains-task-list\">\n<li class=\"task-list-item\">[x] a</li>\n"
            "<li class=\"task-list-item\">[ ] b</li>\n</ul>\n");
}

TEST(TaskListExtension, TheMarkdownRendererWritesTheMarkerBack) {
  auto pipeline = TaskListPipeline();
  auto document = Zarodor::Parsers::MarkdownParser::Parse("- [x] a\n\n- [ ] b\n", pipeline);
  Zarodor::Helpers::FastStringWriter writer;
  Zarodor::Renderers::Normalize::NormalizeRenderer renderer(&writer);
  // This hands the extension's own renderers to a renderer that was created outside the pipeline.
  pipeline->Setup(&renderer);

  auto* ticked = FirstItemInline(*document);
  ASSERT_TRUE(Zarodor::Syntax::Is<TaskList>(*ticked));
  // Only the marker's inline is written, not its item, so neither the list bullet nor the text
  // after the marker appears. The lower-case x of the source becomes [X].
  renderer.Write(ticked);
  auto* list = static_cast<Zarodor::Syntax::ListBlock*>((*document)[0]);
  auto* second = static_cast<Zarodor::Syntax::ListItemBlock*>((*list)[1]);
  renderer.Write(static_cast<Zarodor::Syntax::LeafBlock*>((*second)[0])->Inline()->FirstChild());
  EXPECT_EQ(writer.ToString(), "[X][ ]");
}

}  // namespace
}  // namespace ZarodorTests
