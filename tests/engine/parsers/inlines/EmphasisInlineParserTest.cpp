#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/IMarkdownExtension.h"
#include "engine/Markdown.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/Exceptions.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/EmphasisDescriptor.h"
#include "engine/parsers/inlines/EmphasisInlineParser.h"
#include "engine/renderers/IMarkdownRenderer.h"
#include "engine/renderers/html/inlines/EmphasisInlineRenderer.h"
#include "engine/syntax/inlines/EmphasisInline.h"

namespace ZarodorTests {
namespace {

using Zarodor::IMarkdownExtension;
using Zarodor::Markdown;
using Zarodor::MarkdownPipeline;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Parsers::InlineProcessor;
using Zarodor::Parsers::Inlines::EmphasisDescriptor;
using Zarodor::Parsers::Inlines::EmphasisInlineParser;
using Zarodor::Renderers::Html::Inlines::EmphasisInlineRenderer;
using Zarodor::Syntax::Inlines::EmphasisInline;

struct Case {
  const char* Markdown;
  const char* Html;
};

// The rule of three counts whole runs, and flanking looks at the text as written.
TEST(EmphasisInlineParserTest, RunLengthsAndWrittenNeighbours) {
  const Case cases[] = {
      // "***" gave one character to "*b"; its full length 3 with the first asterisk's 1 makes
      // 4, so the pairing is allowed (what is left of it, 2, would make 3).
      {"*a *b***c\n", "<p><em>a <em>b</em></em>*c</p>\n"},
      // Next to an entity, flanking sees its ';' or '&', punctuation, not the letter "é".
      {"*a&eacute;*b\n", "<p>*a\xC3\xA9*b</p>\n"},
      {"a*&eacute;b*\n",
       "<p>a*\xC3\xA9"
       "b*</p>\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Markdown::ToHtml(c.Markdown), c.Html) << c.Markdown;
}

// An extension that adds '~' emphasis: "~" gives <del>, "~~" <ins> through the renderer's tag
// function, and every '~' emphasis is made as its own node type.
class TildeEmphasis final : public EmphasisInline {};

class TildeExtension final : public IMarkdownExtension {
 public:
  void Setup(MarkdownPipelineBuilder& builder) override {
    auto* parser = builder.InlineParsers.Find<EmphasisInlineParser>();
    ASSERT_NE(parser, nullptr);
    EXPECT_FALSE(parser->HasEmphasisChar('~'));
    parser->EmphasisDescriptors.emplace_back('~', 1, 2, true);
    parser->TryCreateEmphasisInlineList.push_back(
        [](InlineProcessor& processor, char c, int count) -> EmphasisInline* {
          if (c != '~') return nullptr;
          auto* node = processor.New<TildeEmphasis>();
          node->DelimiterChar = c;
          node->DelimiterCount = count;
          return node;
        });
  }

  void Setup(MarkdownPipeline&, Zarodor::Renderers::IMarkdownRenderer& renderer) override {
    auto* emphasis = renderer.ObjectRenderers().Find<EmphasisInlineRenderer>();
    ASSERT_NE(emphasis, nullptr);
    emphasis->GetTag = [previous = emphasis->GetTag](
                           const EmphasisInline& node) -> std::optional<std::string_view> {
      if (node.DelimiterChar != '~') return previous(node);
      if (dynamic_cast<const TildeEmphasis*>(&node) == nullptr) return "wrong-node";
      return node.DelimiterCount == 2 ? "ins" : "del";
    };
  }
};

TEST(EmphasisInlineParserTest, ExtensionDescriptorHookAndTag) {
  MarkdownPipelineBuilder builder;
  builder.Extensions.Add(std::make_unique<TildeExtension>());
  const auto pipeline = builder.Build();
  EXPECT_EQ(Markdown::ToHtml("~a~ ~~b~~ *c* ~~~d~~~\n", pipeline),
            "<p><del>a</del> <ins>b</ins> <em>c</em> <del><ins>d</ins></del></p>\n");
}

TEST(EmphasisInlineParserTest, DescriptorWithoutTagKeepsItsDelimitersAsText) {
  MarkdownPipelineBuilder builder;
  builder.InlineParsers.Find<EmphasisInlineParser>()->EmphasisDescriptors.emplace_back('~', 2, 2,
                                                                                       true);
  const auto pipeline = builder.Build();
  // A run shorter than the minimum is no delimiter; a pairing without an element name writes
  // no element.
  EXPECT_EQ(Markdown::ToHtml("~~a~~ ~b~\n", pipeline), "<p>~~a~~ ~b~</p>\n");
  EXPECT_EQ(Markdown::ToHtml("~~*a*~~\n", pipeline), "<p>~~<em>a</em>~~</p>\n");
}

// A kind of two or three characters: "%%" gives <two>, "%%%" <three>.
class PercentExtension final : public IMarkdownExtension {
 public:
  void Setup(MarkdownPipelineBuilder& builder) override {
    builder.InlineParsers.Find<EmphasisInlineParser>()->EmphasisDescriptors.emplace_back('%', 2, 3,
                                                                                         true);
  }

  void Setup(MarkdownPipeline&, Zarodor::Renderers::IMarkdownRenderer& renderer) override {
    auto* emphasis = renderer.ObjectRenderers().Find<EmphasisInlineRenderer>();
    emphasis->GetTag = [previous = emphasis->GetTag](
                           const EmphasisInline& node) -> std::optional<std::string_view> {
      if (node.DelimiterChar != '%') return previous(node);
      if (node.DelimiterCount == 2) return "two";
      if (node.DelimiterCount == 3) return "three";
      return "wrong-count";
    };
  }
};

// Runs longer than a kind with a minimum above one takes: no pairing takes fewer characters
// than the minimum, and what a closer keeps follows the node, never inside it.
TEST(EmphasisInlineParserTest, LeftoversOfAMinimumAboveOneStayOutsideTheNode) {
  MarkdownPipelineBuilder builder;
  builder.Extensions.Add(std::make_unique<PercentExtension>());
  const auto pipeline = builder.Build();
  const Case cases[] = {
      {"x %%%%%a%%%% y\n", "<p>x %%<three>a</three>% y</p>\n"},
      {"x %%%%a%%%%% y\n", "<p>x %<three>a</three>%% y</p>\n"},
      {"x %%%%a%%% y\n", "<p>x %<three>a</three> y</p>\n"},
      {"x %%a%%%%% y\n", "<p>x <two>a</two>%%% y</p>\n"},
      {"%%%a%%%% b %%\n", "<p><three>a</three>% b %%</p>\n"},
      {"%%x %%%a%%%%% b\n", "<p><two>x <three>a</three></two> b</p>\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Markdown::ToHtml(c.Markdown, pipeline), c.Html) << c.Markdown;
  }

  // The leftovers of many such pairings in one paragraph nest nothing.
  std::string markdown;
  std::string html = "<p>";
  for (int k = 0; k < 128; ++k) {
    markdown += "%%%%a%%%%% b ";
    html += "%<three>a</three>%% b ";
  }
  html.pop_back();
  EXPECT_EQ(Markdown::ToHtml(markdown + "\n", pipeline), html + "</p>\n");
}

TEST(EmphasisInlineParserTest, DescriptorChecksAndDuplicateCharacter) {
  auto expectOutOfRange = [](int minimum, int maximum, const std::string& parameter,
                             const std::string& message) {
    try {
      EmphasisDescriptor('~', minimum, maximum, true);
      ADD_FAILURE() << minimum << ", " << maximum << ": no error";
    } catch (const Zarodor::Helpers::ArgumentOutOfRangeException& error) {
      EXPECT_EQ(error.ParamName(), parameter);
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  };
  expectOutOfRange(0, 2, "minimumCount", "minimumCount must be >= 1");
  expectOutOfRange(1, 0, "maximumCount", "maximumCount must be >= 1");
  expectOutOfRange(3, 2, "minimumCount", "minimumCount must be <= maximumCount");

  MarkdownPipelineBuilder builder;
  builder.InlineParsers.Find<EmphasisInlineParser>()->EmphasisDescriptors.emplace_back('*', 1, 3,
                                                                                       true);
  try {
    builder.Build();
    ADD_FAILURE() << "no error";
  } catch (const Zarodor::Helpers::InvalidOperationException& error) {
    EXPECT_STREQ(error.what(), "The character `*` is already used by another emphasis descriptor");
  }
}

}  // namespace
}  // namespace ZarodorTests
