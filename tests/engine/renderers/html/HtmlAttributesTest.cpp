#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"

namespace Zarodor::Renderers::Html {
namespace {

std::vector<std::string> Names(const HtmlAttributes::PropertyList& properties) {
  std::vector<std::string> names;
  for (const auto& property : properties) {
    names.push_back(property.first + "=" + property.second.value_or("<none>"));
  }
  return names;
}

TEST(HtmlAttributesTest, AddClassAndPropertyKeepTheFirst) {
  HtmlAttributes attributes;
  EXPECT_EQ(attributes.Classes, nullptr);
  attributes.AddClass("a");
  attributes.AddClass("b");
  attributes.AddClass("a");
  attributes.AddClass("A");  // case-sensitive
  EXPECT_EQ(*attributes.Classes, (std::vector<std::string>{"a", "b", "A"}));

  attributes.AddPropertyIfNotExist("width", "10");
  attributes.AddPropertyIfNotExist("width", "20");
  attributes.AddPropertyIfNotExist("controls", std::nullopt);
  attributes.AddPropertyIfNotExist("height", 42);
  attributes.AddPropertyIfNotExist("ratio", 0.5);
  attributes.AddPropertyIfNotExist("flag", true);
  attributes.AddPropertyIfNotExist("mark", 'x');
  EXPECT_EQ(Names(*attributes.Properties),
            (std::vector<std::string>{"width=10", "controls=<none>", "height=42", "ratio=0.5",
                                      "flag=True", "mark=x"}));
}

TEST(HtmlAttributesTest, CopyToReplacingOrMerging) {
  HtmlAttributes source;
  source.AddClass("s");
  source.AddPropertyIfNotExist("p", "source");
  source.AddPropertyIfNotExist("q", "source");

  HtmlAttributes replaced;
  replaced.Id = "target";
  replaced.AddClass("t");
  replaced.AddPropertyIfNotExist("p", "target");
  source.CopyTo(replaced);
  EXPECT_FALSE(replaced.Id.has_value());  // the source has none: replaced by none
  EXPECT_EQ(*replaced.Classes, (std::vector<std::string>{"t", "s"}));
  EXPECT_EQ(Names(*replaced.Properties),
            (std::vector<std::string>{"p=target", "p=source", "q=source"}));

  HtmlAttributes merged;
  merged.Id = "target";
  merged.AddPropertyIfNotExist("p", "target");
  source.CopyTo(merged, true);
  EXPECT_EQ(merged.Id, "target");
  EXPECT_EQ(Names(*merged.Properties), (std::vector<std::string>{"p=target", "q=source"}));

  source.Id = "new";
  source.CopyTo(merged, true);
  EXPECT_EQ(merged.Id, "new");
}

TEST(HtmlAttributesTest, CopyToSharesOrCopiesMissingLists) {
  HtmlAttributes source;
  source.AddClass("s");
  source.AddPropertyIfNotExist("p", "v");

  HtmlAttributes shared;
  source.CopyTo(shared);
  EXPECT_EQ(shared.Classes, source.Classes);  // the very same list
  EXPECT_EQ(shared.Properties, source.Properties);
  shared.AddClass("later");
  EXPECT_EQ(source.Classes->size(), 2u);

  HtmlAttributes copied;
  source.CopyTo(copied, false, false);
  EXPECT_NE(copied.Classes, source.Classes);
  EXPECT_EQ(*copied.Classes, *source.Classes);
  copied.AddClass("only here");
  EXPECT_EQ(source.Classes->size(), 2u);

  // Copying onto an object that shares the list appends a snapshot, not an endless run.
  source.CopyTo(shared);
  EXPECT_EQ(source.Classes->size(), 4u);

  HtmlAttributes empty;
  HtmlAttributes target;
  empty.CopyTo(target, false, false);
  EXPECT_EQ(target.Classes, nullptr);
  EXPECT_EQ(target.Properties, nullptr);
}

TEST(HtmlAttributesTest, AttachedOncePerNode) {
  Syntax::MarkdownDocument document;
  auto* paragraph = document.New<Syntax::ParagraphBlock>();
  EXPECT_EQ(HtmlAttributesExtensions::TryGetAttributes(*paragraph), nullptr);
  HtmlAttributes& attributes = HtmlAttributesExtensions::GetAttributes(*paragraph, document);
  attributes.Id = "x";
  EXPECT_EQ(&HtmlAttributesExtensions::GetAttributes(*paragraph, document), &attributes);
  EXPECT_EQ(HtmlAttributesExtensions::TryGetAttributes(*paragraph), &attributes);
  EXPECT_FALSE(attributes.IsInline());
  EXPECT_EQ(attributes.Span, Syntax::SourceSpan(0, -1));
}

}  // namespace
}  // namespace Zarodor::Renderers::Html
