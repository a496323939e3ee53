#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/globalization/GlobalizationExtension.h"
#include "engine/helpers/StringSlice.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/QuoteBlock.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::Globalization::GlobalizationExtension;
using Zarodor::Helpers::StringSlice;
using Zarodor::Renderers::Html::HtmlAttributesExtensions;

bool HasRtlDirection(const Zarodor::Syntax::MarkdownObject& node) {
  const auto* attributes = HtmlAttributesExtensions::TryGetAttributes(node);
  if (attributes == nullptr || attributes->Properties == nullptr) return false;
  for (const auto& [name, value] : *attributes->Properties) {
    if (name == "dir") return value == "rtl";
  }
  return false;
}

struct DirectionCase {
  std::string_view Text;
  bool RightToLeft;
};

TEST(GlobalizationExtension, TheFirstStronglyDirectedCharacterDecides) {
  const DirectionCase cases[] = {
      {"", false},
      {"123 ,.!? ", false},
      {"שלום", true},
      {"  (12) مرحبا", true},
      {"abc שלום", false},
      {"Zשלום", false},
      {"\xC2\xA0שלום", true},           // no-break space: neutral
      {"é שלום", false},                // Latin beyond ASCII is left to right
      {"\xF0\x9F\x98\x80 שלום", true},  // an emoji is neutral
      {"\xD7", false},                  // a cut-off sequence decides nothing
  };
  for (const DirectionCase& c : cases) {
    EXPECT_EQ(GlobalizationExtension::StartsWithRtlCharacter(StringSlice(c.Text)), c.RightToLeft)
        << c.Text;
  }
  // Only the slice's own characters count.
  EXPECT_FALSE(GlobalizationExtension::StartsWithRtlCharacter(StringSlice("ab שלום", 0, 1)));
  EXPECT_TRUE(GlobalizationExtension::StartsWithRtlCharacter(StringSlice("ab שלום", 2, 8)));
}

TEST(GlobalizationExtension, SetupTwiceSubscribesOnce) {
  MarkdownPipelineBuilder builder;
  GlobalizationExtension extension;
  extension.Setup(builder);
  extension.Setup(builder);
  ASSERT_NE(builder.DocumentProcessed(), nullptr);
  EXPECT_EQ(builder.DocumentProcessed()->size(), 1u);
}

// 10,240 nested quotes (deeper than a parse ever builds): the marking walks without recursion
// and follows each chain of first children once.
TEST(GlobalizationExtension, ADeeplyNestedDocumentIsMarkedWithoutRecursion) {
  constexpr int Depth = 10240;
  Zarodor::Syntax::MarkdownDocument document;
  // Built from the bottom up, so that no parent chain is walked while building.
  auto* paragraph = document.New<Zarodor::Syntax::ParagraphBlock>();
  auto* root = document.New<Zarodor::Syntax::Inlines::ContainerInline>();
  paragraph->SetInline(root);
  root->AppendChild(
      document.New<Zarodor::Syntax::Inlines::LiteralInline>(document.CopyString(" שלום")));
  Zarodor::Syntax::Block* top = paragraph;
  for (int i = 0; i < Depth; ++i) {
    auto* quote = document.New<Zarodor::Syntax::QuoteBlock>();
    quote->Add(top);
    top = quote;
  }
  document.Add(top);

  GlobalizationExtension().Pipeline_DocumentProcessed(document);
  int marked = 0;
  Zarodor::Syntax::MarkdownObject* node = &document;
  while (node->IsContainerBlock()) {
    node = static_cast<Zarodor::Syntax::ContainerBlock&>(*node).Children()[0];
    if (HasRtlDirection(*node)) ++marked;
  }
  EXPECT_EQ(marked, Depth + 1);
  EXPECT_TRUE(GlobalizationExtension::ShouldBeRightToLeft(document));
}

// The marking of each top-level block runs just before the staged road writes it: the
// conversion keeps that road and writes what the whole tree gives.
TEST(GlobalizationExtension, EachTopLevelBlockIsMarkedOnTheStagedRoad) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::Configure(builder, std::string_view("globalization+pipetables+tasklists"));
  const auto pipeline = builder.Build();
  EXPECT_TRUE(pipeline->MayRenderInStages());
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += "שלום *a*\n\n> - [ ] مرحبا\n\n| א |\n|---|\n| b |\n\nplain\n\n";
  const std::string staged = Zarodor::Markdown::ToHtml(text, pipeline);
  EXPECT_TRUE(staged == Zarodor::Markdown::ToHtml(
                            *Zarodor::Parsers::MarkdownParser::Parse(text, pipeline), pipeline));
  std::size_t marks = 0;
  for (std::size_t at = staged.find("dir=\"rtl\""); at != std::string::npos;
       at = staged.find("dir=\"rtl\"", at + 1)) {
    ++marks;
  }
  // The paragraph, the quote, its list (whose item is never marked) and the table.
  EXPECT_EQ(marks, 400u);
}

TEST(GlobalizationExtension, AnExistingDirectionIsKept) {
  MarkdownPipelineBuilder builder;
  // A subscriber that runs first sets its own direction.
  builder.AddDocumentProcessed([](Zarodor::Syntax::MarkdownDocument& document) {
    HtmlAttributesExtensions::GetAttributes(*document[0], document)
        .AddPropertyIfNotExist("dir", std::optional<std::string_view>("ltr"));
  });
  MarkdownExtensions::Configure(builder, std::string_view("globalization"));
  const auto document = Zarodor::Parsers::MarkdownParser::Parse("שלום", builder.Build());
  EXPECT_FALSE(HasRtlDirection(*(*document)[0]));
}

}  // namespace
}  // namespace ZarodorTests
