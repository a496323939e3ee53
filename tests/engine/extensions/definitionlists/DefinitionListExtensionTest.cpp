/*
 * Checks definition lists, in which a line starting with a colon turns the paragraph above it into
 * terms. The parser takes over that paragraph, whether it is still open or already closed by a
 * blank line, makes one term of each of its lines and puts terms and definition into an item of
 * the list. Besides the resulting tree, the tests check where Setup places the parser and the
 * renderer, and that a paragraph taken over returns its line array to the shared pool.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/definitionlists/DefinitionItem.h"
#include "engine/extensions/definitionlists/DefinitionList.h"
#include "engine/extensions/definitionlists/DefinitionListExtension.h"
#include "engine/extensions/definitionlists/DefinitionListParser.h"
#include "engine/extensions/definitionlists/DefinitionTerm.h"
#include "engine/extensions/definitionlists/HtmlDefinitionListRenderer.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/helpers/StringLineGroup.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/roundtrip/RoundtripRenderer.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/TypeTest.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::DefinitionLists::DefinitionItem;
using Zarodor::Extensions::DefinitionLists::DefinitionList;
using Zarodor::Extensions::DefinitionLists::DefinitionListExtension;
using Zarodor::Extensions::DefinitionLists::DefinitionListParser;
using Zarodor::Extensions::DefinitionLists::DefinitionTerm;
using Zarodor::Extensions::DefinitionLists::HtmlDefinitionListRenderer;
using Zarodor::Syntax::As;
using Zarodor::Syntax::NodeType;

// Adds the extension to an otherwise default builder, so a paragraph not followed by a definition
// is parsed as usual.
std::unique_ptr<Zarodor::Syntax::MarkdownDocument> ParseWithDefinitionLists(std::string_view text) {
  MarkdownPipelineBuilder builder;
  builder.Extensions.Add(std::make_unique<DefinitionListExtension>());
  return Zarodor::Parsers::MarkdownParser::Parse(text, builder.Build());
}

TEST(DefinitionListExtension, ParserAndRendererGoToTheFrontOnce) {
  MarkdownPipelineBuilder builder;
  const int coreParsers = builder.BlockParsers.Count();
  // Each call uses a new temporary extension, so the second one can know of the first only by
  // looking at the builder's list. The renderer calls below work the same way.
  DefinitionListExtension().Setup(builder);
  DefinitionListExtension().Setup(builder);
  ASSERT_EQ(builder.BlockParsers.Count(), coreParsers + 1);
  EXPECT_NE(dynamic_cast<DefinitionListParser*>(builder.BlockParsers[0]), nullptr);

  auto pipeline = builder.Build();
  Zarodor::Helpers::FastStringWriter writer;
  Zarodor::Renderers::HtmlRenderer html(&writer);
  const int coreRenderers = html.ObjectRenderers().Count();
  DefinitionListExtension().Setup(*pipeline, html);
  DefinitionListExtension().Setup(*pipeline, html);
  ASSERT_EQ(html.ObjectRenderers().Count(), coreRenderers + 1);
  EXPECT_NE(dynamic_cast<HtmlDefinitionListRenderer*>(html.ObjectRenderers()[0]), nullptr);

  Zarodor::Renderers::Roundtrip::RoundtripRenderer roundtrip(&writer);
  const int roundtripRenderers = roundtrip.ObjectRenderers().Count();
  // A renderer that does not write HTML must be left as it was; it shares the writer, but nothing
  // is rendered here.
  DefinitionListExtension().Setup(*pipeline, roundtrip);
  EXPECT_EQ(roundtrip.ObjectRenderers().Count(), roundtripRenderers);
}

// Line arrays handed out and not yet returned, over the sizes a paragraph starts with.
int OutstandingLineArrays() {
  auto& pool = Zarodor::Helpers::StringLineGroup::LinePool();
  // The pool is shared by the whole process, so a single reading means little; the test compares
  // one taken before parsing with one taken after.
  return pool.SelectBucket(8)->Index() + pool.SelectBucket(16)->Index();
}

TEST(DefinitionListParser, ParagraphTakenOverGivesItsLinesBack) {
  // Both an open paragraph (marker line directly below) and a closed one (a blank line between).
  std::string text;
  // Each round has two paragraphs to take over, "Term" with "Other" and then "Last", which makes
  // 40 in all.
  for (int i = 0; i < 20; ++i) text += "Term\nOther\n:   Definition\n\nLast\n\n:   More\n\n";
  const int before = OutstandingLineArrays();
  auto document = ParseWithDefinitionLists(text);
  // The inline phase gives back the arrays of every leaf in the tree; a dropped paragraph is
  // not in the tree, so its array must have gone back when it was dropped.
  EXPECT_EQ(OutstandingLineArrays(), before);
  // Makes sure that lists were really built; without any takeover the pool would balance just as
  // well.
  ASSERT_NE(As<DefinitionList>((*document)[0]), nullptr);
}

TEST(DefinitionListParser, TermsAreTheParagraphLinesAndTheListJoinsAfterABlankLine) {
  auto document = ParseWithDefinitionLists("Apple\nOrange\n:   Fruit\n\nLime\n:   Green\n");
  // One top-level block for two entries: the second entry went into the existing list instead of
  // starting another.
  ASSERT_EQ(document->Count(), 1);
  auto* list = As<DefinitionList>((*document)[0]);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 2);

  auto* first = As<DefinitionItem>((*list)[0]);
  ASSERT_NE(first, nullptr);
  // Two terms and the definition's paragraph; the blank-line marker went when the entry ended.
  ASSERT_EQ(first->Count(), 3);
  auto* apple = As<DefinitionTerm>((*first)[0]);
  auto* orange = As<DefinitionTerm>((*first)[1]);
  ASSERT_NE(apple, nullptr);
  ASSERT_NE(orange, nullptr);
  // Each term keeps the line of its own text, 0 for Apple and 1 for Orange, though both come from
  // one paragraph.
  EXPECT_EQ(apple->Line(), 0);
  EXPECT_EQ(orange->Line(), 1);
  EXPECT_FALSE(apple->IsOpen);
  EXPECT_EQ((*first)[2]->GetNodeType(), NodeType::ParagraphBlock);
  EXPECT_EQ(first->Line(), 2);

  auto* second = As<DefinitionItem>((*list)[1]);
  ASSERT_NE(second, nullptr);
  // Lime and the paragraph "Green". A paragraph of one line gives one term, where the first entry
  // had two.
  ASSERT_EQ(second->Count(), 2);
  EXPECT_NE(As<DefinitionTerm>((*second)[0]), nullptr);
  EXPECT_EQ(list->Span.Start, 0);
}

}  // namespace
}  // namespace ZarodorTests
