/*
 * Checks how link reference definitions are parsed, how their labels are compared and how a
 * document's group stores them. Two labels are the same when MakeKey gives equal keys, and the
 * group's Links dictionary answers with the first definition entered under a label. The group is
 * also a container block, so its child count and its label count can differ, depending on whether
 * Set or TrySet was used. The extension functions reach the group through the document, which also
 * makes the definitions, so a document has to outlive what these tests take from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/helpers/Exceptions.h"
#include "engine/helpers/StringLineGroup.h"
#include "engine/syntax/LinkReferenceDefinition.h"
#include "engine/syntax/LinkReferenceDefinitionExtensions.h"
#include "engine/syntax/LinkReferenceDefinitionGroup.h"
#include "engine/syntax/MarkdownDocument.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Syntax;

using Key = LinkReferenceDefinitionGroup::LabelDictionary;

// Keys follow full case folding and nothing more: a fold may change the length, as ẞ to ss, but
// accents, spacing, punctuation and character width all still separate labels.
TEST(LinkLabelTest, LabelsMatchUnderFullCaseFolding) {
  struct Case {
    std::string a;
    std::string b;
    bool equal;
  };
  const Case cases[] = {
      {"Foo Bar", "foo bar", true},
      {"FOO", "foo", true},
      {"ẞ", "ß", true},                            // case pair beyond ASCII
      {"ẞ", "SS", true},                           // a fold into two characters
      {"\xE1\xBE\xBC", "\xCE\xB1\xCE\xB9", true},  // ᾼ folds to αι
      {"\xE2\x84\xAA", "k", true},                 // KELVIN SIGN folds to ASCII
      {"Αγαπώ", "ΑΓΑΠΏ", true},                    // Greek, accented capital
      {"Caf\xC3\x89", "caf\xC3\xA9", true},        // É and é
      {"caf\xC3\xA9", "cafe", false},              // diacritics count
      {"caf\xC3\xA9", "cafe\xCC\x81", false},      // as written: no normalisation
      {"foo bar", "foobar", false},                // white space counts
      {"foo  bar", "foo bar", false},              // as written: one space is not two
      {"foo-bar", "foobar", false},                // punctuation counts
      {"foo", "fo", false},
      {"foo\x01", "foo", false},               // so do control characters
      {"\xEF\xBC\xA1", "A", false},            // full-width Ａ is kept apart from A
      {"\xEF\xBC\xA1", "\xEF\xBD\x81", true},  // but its case is still ignored (ａ)
      {"a\xEF\xBC\xA2",
       "\xEF\xBC\xA1"
       "b",
       false},                                   // width counts where it stands: aＢ, Ａb
      {"a\xEF\xBC\xA2", "A\xEF\xBD\x82", true},  // aＢ, Aｂ
      {"\xE3\x81\x8B", "\xE3\x82\xAB", false},   // hiragana か against katakana カ
      {"\xE3\x82\xAB", "\xEF\xBD\xB6", false},   // katakana カ against half-width ｶ
  };
  for (const Case& c : cases) {
    // Comparing the keys directly, without entering any label, tests the folding apart from the
    // dictionary's own lookup.
    EXPECT_EQ(Key::MakeKey(c.a) == Key::MakeKey(c.b), c.equal) << c.a << " / " << c.b;
  }
}

// Makes a definition without a title in the document but enters it in no group. It has no parent
// until Set or TrySet takes it.
LinkReferenceDefinition* Definition(MarkdownDocument& document, std::string_view label,
                                    std::string_view url) {
  return document.New<LinkReferenceDefinition>(document.CopyString(label), document.CopyString(url),
                                               std::nullopt);
}

// TrySet enters a definition only under a new label and makes it a child only then, so a
// heading whose text a definition (or another heading) holds leaves the group as it was.
TEST(LinkReferenceDefinitionGroupTest, TrySetAddsAChildOnlyWhenItEnters) {
  MarkdownDocument document;
  auto& group = LinkReferenceDefinitionExtensions::GetLinkReferenceDefinitions(document, true);
  auto* first = Definition(document,
                           "Stra\xC3\x9F"
                           "e",
                           "/first");  // Straße
  auto* second = Definition(document, "STRASSE", "/second");
  auto* third = Definition(document, "\xE2\x84\xAA", "/third");  // KELVIN SIGN
  EXPECT_TRUE(group.TrySet(first->Label, first));
  // Straße and STRASSE both fold to strasse, so the second is refused and its parent stays null.
  // The group counts two children, the first and the third.
  EXPECT_FALSE(group.TrySet(second->Label, second));
  EXPECT_TRUE(group.TrySet(third->Label, third));
  EXPECT_EQ(group.Count(), 2);
  EXPECT_EQ(second->Parent(), nullptr);
  EXPECT_EQ(third->Parent(), &group);
  EXPECT_EQ(group.Links.Find("strasse"), first);
  // The KELVIN SIGN label was entered as written, yet plain k finds it because both fold to the
  // same key.
  EXPECT_EQ(group.Links.Find("k"), third);
  EXPECT_THROW(group.TrySet("x", nullptr), Helpers::ArgumentNullException);
}

TEST(LinkReferenceDefinitionGroupTest, FirstLabelWinsAndBothStayChildren) {
  MarkdownDocument document;
  auto& group = LinkReferenceDefinitionExtensions::GetLinkReferenceDefinitions(document, true);
  auto* first = Definition(document, "Foo", "/first");
  auto* second = Definition(document, "FOO", "/second");
  group.Set(first->Label, first);
  group.Set(second->Label, second);
  // Unlike TrySet, Set keeps a definition as a child even when its label is taken. That leaves two
  // children but one label, which still leads to the first definition.
  EXPECT_EQ(group.Count(), 2);
  EXPECT_EQ(group.Links.Count(), 1);

  LinkReferenceDefinition* found = nullptr;
  ASSERT_TRUE(
      LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(document, "foo", found));
  EXPECT_EQ(found, first);
  EXPECT_TRUE(LinkReferenceDefinitionExtensions::ContainsLinkReferenceDefinition(document, "fOo"));
  EXPECT_FALSE(LinkReferenceDefinitionExtensions::ContainsLinkReferenceDefinition(document, "bar"));

  // Setting a definition that is already there changes nothing, not even the dictionary.
  group.Set("other label", first);
  EXPECT_EQ(group.Count(), 2);
  EXPECT_FALSE(group.Links.Contains("other label"));
  EXPECT_THROW(group.Set("x", nullptr), Helpers::ArgumentNullException);

  // A definition made directly rather than by a block parser is already closed, and has no parser
  // to refer to.
  EXPECT_FALSE(first->IsOpen);
  EXPECT_TRUE(first->IsLeafBlock());
  EXPECT_EQ(first->Parser, nullptr);
}

TEST(LinkReferenceDefinitionGroupTest, TheGroupIsMadeOnceAndOnlyWhenAsked) {
  MarkdownDocument document;
  // Starts as some non-null address that is never dereferenced, so the null check below proves
  // that a failed lookup clears the output instead of leaving it alone.
  LinkReferenceDefinition* found = reinterpret_cast<LinkReferenceDefinition*>(&document);
  EXPECT_FALSE(
      LinkReferenceDefinitionExtensions::TryGetLinkReferenceDefinition(document, "a", found));
  EXPECT_EQ(found, nullptr);
  // The failed lookup must not make a group as a side effect, so the document's data still has
  // none under the key.
  EXPECT_EQ(document.GetData<LinkReferenceDefinitionGroup>(
                LinkReferenceDefinitionExtensions::DocumentKey()),
            nullptr);

  auto& group = LinkReferenceDefinitionExtensions::GetLinkReferenceDefinitions(document, true);
  auto& again = LinkReferenceDefinitionExtensions::GetLinkReferenceDefinitions(document, true);
  EXPECT_EQ(&group, &again);
  EXPECT_EQ(document.Count(), 1);
  EXPECT_EQ(group.Parent(), &document);
  EXPECT_TRUE(group.IsContainerBlock());

  // Needs a document of its own, since the first one already has a group. Passing false gives a
  // group that is not added to the document's children, so it has no parent.
  MarkdownDocument trivia;
  auto& detached = LinkReferenceDefinitionExtensions::GetLinkReferenceDefinitions(trivia, false);
  EXPECT_EQ(trivia.Count(), 0);
  EXPECT_EQ(detached.Parent(), nullptr);
}

TEST(LinkReferenceDefinitionTest, TryParseOverParagraphLines) {
  MarkdownDocument document;
  const std::string text = "[Foo]: /url 'title'\nrest";
  Helpers::StringLineGroup lines(4);
  // Slice ends are inclusive: 0 to 18 runs from the opening bracket to the closing quote, the line
  // feed is at 19, and rest fills 20 to 23.
  lines.Add(Helpers::StringSlice(text, 0, 18, Helpers::NewLine::LineFeed));
  lines.Add(Helpers::StringSlice(text, 20, 23));
  Helpers::StringLineGroup::Iterator iterator(lines);

  LinkReferenceDefinition* definition = nullptr;
  ASSERT_TRUE(LinkReferenceDefinition::TryParse(iterator, document, definition));
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->Label, "Foo");
  EXPECT_EQ(definition->Url, "/url");
  ASSERT_TRUE(definition->Title.has_value());
  EXPECT_EQ(*definition->Title, "title");
  // Spans count from the start of the text, end inclusively and leave out the delimiters. Foo is
  // at 1 to 3 between its brackets, and /url is at 7 to 10.
  EXPECT_EQ(definition->LabelSpan, SourceSpan(1, 3));
  EXPECT_EQ(definition->UrlSpan, SourceSpan(7, 10));
  EXPECT_EQ(definition->Span.Start, 0);
  // The definition ends with its title, so the following line is not part of it.
  EXPECT_EQ(definition->Span.End, definition->TitleSpan.End);
  EXPECT_FALSE(definition->IsOpen);
  EXPECT_TRUE(definition->LabelWithTrivia().IsEmpty());
}

TEST(LinkReferenceDefinitionTest, TryParseWithoutTitleAndFailure) {
  MarkdownDocument document;
  const std::string text = "[a]: /u";
  Helpers::StringSlice slice(text);
  LinkReferenceDefinition* definition = nullptr;
  ASSERT_TRUE(LinkReferenceDefinition::TryParse(slice, document, definition));
  EXPECT_FALSE(definition->Title.has_value());
  // With no title, the definition ends where the URL does.
  EXPECT_EQ(definition->Span, SourceSpan(0, definition->UrlSpan.End));

  // Text after the closing quote fails the whole definition; it is not accepted with the title
  // dropped. The pointer still holds the result of the first parse, so the null check shows that
  // failure resets it.
  const std::string bad = "[a]: /u 't' x";
  Helpers::StringSlice badSlice(bad);
  EXPECT_FALSE(LinkReferenceDefinition::TryParse(badSlice, document, definition));
  EXPECT_EQ(definition, nullptr);
}

// Parsing with trivia reports in two places: the surrounding white space goes to the trivia
// output, while the way the URL and title were written goes to a record attached to the
// definition.
TEST(LinkReferenceDefinitionTest, TryParseTriviaKeepsTheRawPieces) {
  MarkdownDocument document;
  const std::string text = "  [a]: <b> \"t\"";
  Helpers::StringSlice slice(text);
  LinkReferenceDefinition* definition = nullptr;
  Helpers::LinkReferenceDefinitionTrivia trivia;
  ASSERT_TRUE(LinkReferenceDefinition::TryParseTrivia(slice, document, definition, trivia));
  // The URL comes without its angle brackets, so the flag in the record is what tells <b> from a
  // bare b.
  EXPECT_EQ(definition->Url, "b");
  const auto* record = definition->TryGetDerivedTrivia<LinkReferenceDefinition::TriviaProperties>();
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->UrlHasPointyBrackets);
  EXPECT_EQ(record->TitleEnclosingCharacter, '"');
  // The two leading spaces, at 0 and 1, are kept as the trivia before the label.
  EXPECT_EQ(trivia.TriviaBeforeLabel, SourceSpan(0, 1));
}

}  // namespace
}  // namespace ZarodorTests
