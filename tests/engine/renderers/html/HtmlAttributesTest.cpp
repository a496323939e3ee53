#include <gtest/gtest.h>

#include <memory_resource>
#include <string>
#include <vector>

#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Renderers;
using namespace Zarodor::Renderers::Html;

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
  EXPECT_EQ(*attributes.Classes, (HtmlAttributes::ClassList{"a", "b", "A"}));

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

// A class made of a prefix and a name is the joined name: the same list, duplicates left out,
// for sets in an arena and on the heap.
TEST(HtmlAttributesTest, PrefixedClassAsTheJoinedName) {
  struct Step {
    std::string_view Prefix;
    std::string_view Name;
  };
  const std::vector<std::vector<Step>> cases = {
      {{"language-", "example"}},
      {{"language-", "c"}, {"language-", "c"}, {"", "language-c"}, {"lang", "uage-c"}},
      {{"", ""}, {"", ""}, {"a", ""}, {"", "a"}},
      {{"language-", "a-name-longer-than-any-short-string"}, {"language-", "a-name-longer"}},
      {{"x-", "a"}, {"x-", "b"}, {"x", "-a"}, {"x-a", ""}, {"x-", "c"}},
  };
  for (const auto& steps : cases) {
    Syntax::MarkdownDocument document;
    auto* paragraph = document.New<Syntax::ParagraphBlock>();
    HtmlAttributes& inArena = HtmlAttributesExtensions::GetAttributes(*paragraph, document);
    HtmlAttributes onHeap;
    HtmlAttributes joined;
    for (const Step& step : steps) {
      inArena.AddClass(step.Prefix, step.Name);
      onHeap.AddClass(step.Prefix, step.Name);
      joined.AddClass(std::string(step.Prefix) + std::string(step.Name));
    }
    const HtmlAttributes::ClassList expected(joined.Classes->begin(), joined.Classes->end());
    EXPECT_EQ(*inArena.Classes, expected);
    EXPECT_EQ(*onHeap.Classes, expected);
  }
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
  EXPECT_EQ(*replaced.Classes, (HtmlAttributes::ClassList{"t", "s"}));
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

TEST(HtmlAttributesTest, ClassListsOfADocumentSetLiveInItsArena) {
  Syntax::MarkdownDocument document;
  auto* paragraph = document.New<Syntax::ParagraphBlock>();
  HtmlAttributes& attributes = HtmlAttributesExtensions::GetAttributes(*paragraph, document);
  attributes.AddClass("a-class-name-longer-than-a-small-string");
  attributes.AddClass("b");
  attributes.AddClass("c");  // grows past the first capacity
  ASSERT_NE(attributes.Classes, nullptr);
  EXPECT_EQ(attributes.Classes.use_count(), 0);  // the arena owns it: no count to keep
  EXPECT_NE(attributes.Classes->get_allocator().resource(), std::pmr::get_default_resource());
  EXPECT_EQ(*attributes.Classes,
            (HtmlAttributes::ClassList{"a-class-name-longer-than-a-small-string", "b", "c"}));

  // Sharing hands over the arena list itself; a copy is independent and on the heap.
  auto* other = document.New<Syntax::ParagraphBlock>();
  HtmlAttributes& shared = HtmlAttributesExtensions::GetAttributes(*other, document);
  attributes.CopyTo(shared);
  EXPECT_EQ(shared.Classes, attributes.Classes);
  HtmlAttributes copied;
  attributes.CopyTo(copied, false, false);
  EXPECT_NE(copied.Classes, attributes.Classes);
  EXPECT_EQ(copied.Classes->get_allocator().resource(), std::pmr::get_default_resource());
  shared.AddClass("d");
  EXPECT_EQ(attributes.Classes->size(), 4u);
  EXPECT_EQ(copied.Classes->size(), 3u);

  // A set outside any document keeps its list on the heap.
  HtmlAttributes free;
  free.AddClass("x");
  EXPECT_EQ(free.Classes->get_allocator().resource(), std::pmr::get_default_resource());
}

// Nodes that hold one class alone share the document's set of it; a change through
// `GetAttributes` gives the node its own copy and leaves the shared set as it was.
TEST(HtmlAttributesTest, NodesWithOneClassShareASet) {
  Syntax::MarkdownDocument document;
  auto* first = document.New<Syntax::ParagraphBlock>();
  auto* second = document.New<Syntax::ParagraphBlock>();
  auto* other = document.New<Syntax::ParagraphBlock>();
  HtmlAttributesExtensions::AddClass(*first, document, "language-", "c");
  HtmlAttributesExtensions::AddClass(*second, document, "", "language-c");
  HtmlAttributesExtensions::AddClass(*other, document, "", "note");
  HtmlAttributes* shared = HtmlAttributesExtensions::TryGetAttributes(*first);
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(shared->IsShared());
  EXPECT_EQ(HtmlAttributesExtensions::TryGetAttributes(*second), shared);
  EXPECT_NE(HtmlAttributesExtensions::TryGetAttributes(*other), shared);
  EXPECT_EQ(*shared->Classes, (HtmlAttributes::ClassList{"language-c"}));

  // The class the shared set holds already: nothing to copy.
  HtmlAttributesExtensions::AddClass(*second, document, "language-", "c");
  EXPECT_EQ(HtmlAttributesExtensions::TryGetAttributes(*second), shared);

  // Another class: the node's own set, in the class order of a set made for it alone.
  HtmlAttributesExtensions::AddClass(*second, document, "", "x");
  HtmlAttributes* own = HtmlAttributesExtensions::TryGetAttributes(*second);
  ASSERT_NE(own, shared);
  EXPECT_FALSE(own->IsShared());
  EXPECT_EQ(*own->Classes, (HtmlAttributes::ClassList{"language-c", "x"}));

  HtmlAttributes& changed = HtmlAttributesExtensions::GetAttributes(*first, document);
  EXPECT_NE(&changed, shared);
  changed.Id = "a";
  changed.AddPropertyIfNotExist("dir", "rtl");
  EXPECT_EQ(*changed.Classes, (HtmlAttributes::ClassList{"language-c"}));
  EXPECT_EQ(*shared->Classes, (HtmlAttributes::ClassList{"language-c"}));
  EXPECT_FALSE(shared->Id.has_value());
  EXPECT_EQ(shared->Properties, nullptr);

  // A node with a set of its own gets the class there.
  HtmlAttributesExtensions::AddClass(*first, document, "", "y");
  EXPECT_EQ(HtmlAttributesExtensions::TryGetAttributes(*first), &changed);
  EXPECT_EQ(*changed.Classes, (HtmlAttributes::ClassList{"language-c", "y"}));

  // The first nodes have sets of their own now; a later node still gets the shared set, and
  // keeps it when those change again.
  auto* third = document.New<Syntax::ParagraphBlock>();
  auto* fourth = document.New<Syntax::ParagraphBlock>();
  HtmlAttributesExtensions::AddClass(*third, document, "language-", "c");
  HtmlAttributesExtensions::AddClass(*fourth, document, "language-", "c");
  HtmlAttributesExtensions::GetAttributes(*third, document).Id = "t";
  EXPECT_EQ(HtmlAttributesExtensions::TryGetAttributes(*fourth), shared);
  EXPECT_NE(HtmlAttributesExtensions::TryGetAttributes(*third), shared);

  // Copying a shared set hands over no list of it.
  HtmlAttributes target;
  shared->CopyTo(target);
  EXPECT_NE(target.Classes, shared->Classes);
  target.AddClass("z");
  EXPECT_EQ(shared->Classes->size(), 1u);

  // A long class is not shared.
  const std::string longName(100, 'k');
  auto* longFirst = document.New<Syntax::ParagraphBlock>();
  auto* longSecond = document.New<Syntax::ParagraphBlock>();
  HtmlAttributesExtensions::AddClass(*longFirst, document, "", longName);
  HtmlAttributesExtensions::AddClass(*longSecond, document, "", longName);
  EXPECT_FALSE(HtmlAttributesExtensions::TryGetAttributes(*longFirst)->IsShared());
  EXPECT_NE(HtmlAttributesExtensions::TryGetAttributes(*longFirst),
            HtmlAttributesExtensions::TryGetAttributes(*longSecond));
  EXPECT_EQ(*HtmlAttributesExtensions::TryGetAttributes(*longSecond)->Classes,
            (HtmlAttributes::ClassList{HtmlAttributes::ClassList::value_type(longName)}));
}

// Past a few names the set looks names up in its index: the answers stay those of a scan, also
// for names appended through another set sharing the list and after the list shrinks.
TEST(HtmlAttributesTest, LongListsAnswerAsShortOnes) {
  HtmlAttributes attributes;
  for (int i = 0; i < 40; ++i) {
    attributes.AddClass("c" + std::to_string(i % 20));
    attributes.AddClass("p-", std::to_string(i % 20));
    attributes.AddPropertyIfNotExist("k" + std::to_string(i % 20), "v" + std::to_string(i));
    attributes.AddPropertyIfNotExist("K" + std::to_string(i % 20), "w");  // HTML ignores case
  }
  EXPECT_EQ(attributes.Classes->size(), 40u);
  ASSERT_EQ(attributes.Properties->size(), 20u);
  EXPECT_EQ((*attributes.Properties)[19], (HtmlAttributes::Property{"k19", "v19"}));
  EXPECT_TRUE(attributes.HasProperty("K7"));
  EXPECT_FALSE(attributes.HasProperty("k20"));

  HtmlAttributes sharing;
  attributes.CopyTo(sharing);
  sharing.AddPropertyIfNotExist("late", "1");
  EXPECT_TRUE(attributes.HasProperty("LATE"));

  attributes.Properties->resize(3);
  EXPECT_FALSE(attributes.HasProperty("k5"));
  attributes.Properties->emplace_back("k1", "again");  // appended past the check: written once
  for (int i = 0; i < 10; ++i) attributes.Properties->emplace_back("x" + std::to_string(i), "");
  EXPECT_TRUE(attributes.IsFirstOfItsName(1));
  EXPECT_FALSE(attributes.IsFirstOfItsName(3));
  EXPECT_TRUE(attributes.IsFirstOfItsName(12));
}

TEST(HtmlAttributesTest, FoldPropertiesAndScriptingNames) {
  HtmlAttributes attributes;
  attributes.Id = "a";
  attributes.AddClass("x");
  attributes.Properties =
      std::make_shared<HtmlAttributes::PropertyList>(HtmlAttributes::PropertyList{
          {"ID", "b"}, {"class", " y  z "}, {"k", "1"}, {"K", "2"}, {"onclick", "s"}, {"id", "c"}});
  attributes.FoldProperties();
  EXPECT_EQ(attributes.Id, "c");
  EXPECT_EQ(*attributes.Classes, (HtmlAttributes::ClassList{"x", "y", "z"}));
  EXPECT_EQ(Names(*attributes.Properties), (std::vector<std::string>{"k=1", "onclick=s"}));
  attributes.RemoveScriptingProperties();
  EXPECT_EQ(Names(*attributes.Properties), (std::vector<std::string>{"k=1"}));

  struct Case {
    const char* Name;
    bool Scripting;
  };
  for (const Case& c : {Case{"onclick", true}, Case{"OnLoad", true}, Case{"STYLE", true},
                        Case{"on", false}, Case{"on-x", false}, Case{"one1", false},
                        Case{"data-onclick", false}, Case{"styles", false}}) {
    EXPECT_EQ(HtmlAttributes::IsScriptingName(c.Name), c.Scripting) << c.Name;
  }
}

}  // namespace
}  // namespace ZarodorTests
