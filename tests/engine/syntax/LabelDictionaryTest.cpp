#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/syntax/LinkReferenceDefinition.h"
#include "engine/syntax/LinkReferenceDefinitionExtensions.h"
#include "engine/syntax/LinkReferenceDefinitionGroup.h"
#include "engine/syntax/MarkdownDocument.h"
#include "tests/engine/syntax/AsciiLabelGenerator.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Syntax;

// Lookups are remembered by label text; entering a label must not leave an old "not found"
// answer behind, and a remembered answer must be the same as a fresh one.
TEST(LabelDictionaryTest, RememberedAnswersFollowLaterDefinitions) {
  MarkdownDocument document;
  auto* foo = document.New<LinkReferenceDefinition>(document.CopyString("Foo"),
                                                    document.CopyString("/foo"), std::nullopt);
  auto* bar = document.New<LinkReferenceDefinition>(document.CopyString("Bar"),
                                                    document.CopyString("/bar"), std::nullopt);
  LinkReferenceDefinitionGroup::LabelDictionary links;
  EXPECT_EQ(links.Find("bar"), nullptr);  // empty dictionary
  ASSERT_TRUE(links.TryAdd("Foo", foo));

  for (int round = 0; round < 2; ++round) {  // the second round reads remembered answers
    EXPECT_EQ(links.Find("FOO"), foo);
    EXPECT_EQ(links.Find("fo\xCC\x81o"), nullptr);     // a combining mark counts
    EXPECT_EQ(links.Find("\xEF\xBC\xA6oo"), nullptr);  // so does width (Ｆ)
    EXPECT_EQ(links.Find("bar"), nullptr);
    EXPECT_EQ(links.Find(std::string("BAR\0", 4)), nullptr);
  }

  ASSERT_TRUE(links.TryAdd("Bar", bar));
  EXPECT_EQ(links.Find("bar"), bar);  // found now, though "not found" was remembered
  EXPECT_EQ(links.Find("FOO"), foo);
  EXPECT_FALSE(links.TryAdd("BAR", foo));  // the first definition of a label still wins
  EXPECT_EQ(links.Find("bar"), bar);
  EXPECT_EQ(links.Count(), 2);
}

// Thousands of labels, many of them prefixes of others, survive the table growing many times;
// each stays found, remembered answers included, and duplicates are still refused.
TEST(LabelDictionaryTest, ManyLabelsStayFoundAsTheTableGrows) {
  MarkdownDocument document;
  auto* definition = document.New<LinkReferenceDefinition>(document.CopyString("x"),
                                                           document.CopyString("/x"), std::nullopt);
  auto* other = document.New<LinkReferenceDefinition>(document.CopyString("y"),
                                                      document.CopyString("/y"), std::nullopt);
  LinkReferenceDefinitionGroup::LabelDictionary links;
  constexpr int kCount = 5000;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_TRUE(links.TryAdd("l" + std::to_string(i), i % 2 == 0 ? definition : other));
  }
  EXPECT_EQ(links.Count(), kCount);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kCount; ++i) {
      ASSERT_EQ(links.Find("L" + std::to_string(i)), i % 2 == 0 ? definition : other) << i;
    }
    EXPECT_EQ(links.Find("l" + std::to_string(kCount)), nullptr);
    EXPECT_EQ(links.Find("l"), nullptr);
  }
  EXPECT_FALSE(links.TryAdd("L4999", definition));
  EXPECT_EQ(links.Find("l4999"), other);
  EXPECT_EQ(links.Count(), kCount);
}

LinkReferenceDefinition* NewDefinition(MarkdownDocument& document, std::string_view label) {
  return document.New<LinkReferenceDefinition>(document.CopyString(label), document.CopyString("/"),
                                               std::nullopt);
}

// Labels beyond ASCII still meet their ASCII equals, whichever came first, and the ASCII
// comparison is given up once such a label is entered (not when one is only looked up or
// refused).
TEST(LabelDictionaryTest, LabelsBeyondAsciiMeetTheirAsciiEquals) {
  MarkdownDocument document;
  enum class Action { Add, Refuse, Find };
  struct Step {
    Action action;
    std::string label;
    int definition;  // entered or expected: index into `definitions`, or -1 for none
    bool asciiKeys;  // `UsesAsciiKeys` after the step
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"ASCII first, then lookups beyond it",
       {{Action::Add, "k", 0, true},
        {Action::Find, "\xE2\x84\xAA", 0, true},  // KELVIN SIGN folds to "k"
        {Action::Find, "\xC3\xA9", -1, true},     // é
        {Action::Find, "K", 0, true},
        {Action::Refuse, "\xE2\x84\xAA", -1, true},
        {Action::Add, "ss", 1, true},             // entered after keys were made for "k"
        {Action::Find, "\xE1\xBA\x9E", 1, true},  // ẞ
        {Action::Find, "s\xCC\x81", -1, true},
        {Action::Find, "SS", 1, true}}},
      {"beyond ASCII first, then ASCII lookups",
       {{Action::Add, "\xE1\xBA\x9E", 0, false},  // ẞ
        {Action::Find, "ss", 0, false},
        {Action::Find, "sS", 0, false},
        {Action::Refuse, "SS", -1, false},
        {Action::Add, "x", 1, false},
        {Action::Find, "X", 1, false},
        {Action::Find, "y", -1, false}}},
      {"control characters count",
       {{Action::Add, "foo", 0, true},
        {Action::Find, "foo\x01", -1, true},
        {Action::Find, std::string("F\0OO", 4), -1, true},
        {Action::Add, "bar\x7F", 1, true},
        {Action::Find, "BAR\x7F", 1, true},
        {Action::Find, "BAR", -1, true},
        {Action::Find, "FOO", 0, true}}},
      {"full width is kept apart, its case is not",
       {{Action::Add, "a", 0, true},
        {Action::Add, "\xEF\xBD\x81", 1, false},  // ａ
        {Action::Find, "A", 0, false},
        {Action::Find, "\xEF\xBC\xA1", 1, false},  // Ａ
        {Action::Find, "b", -1, false}}},
      {"width counts where it stands",
       {{Action::Add,
         "\xEF\xBC\xA1"
         "b",
         0, false},                                  // Ａb
        {Action::Find, "a\xEF\xBC\xA2", -1, false},  // aＢ
        {Action::Find,
         "\xEF\xBD\x81"
         "B",
         0, false},                                   // ａB
        {Action::Add, "a\xEF\xBC\xA2", 1, false},     // aＢ is a label of its own
        {Action::Find, "A\xEF\xBD\x82", 1, false}}},  // Aｂ
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkReferenceDefinition* const definitions[] = {NewDefinition(document, "0"),
                                                    NewDefinition(document, "1")};
    const auto definition = [&definitions](int index) {
      return index < 0 ? nullptr : definitions[index];
    };
    LinkReferenceDefinitionGroup::LabelDictionary links;
    int entered = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.label);
      switch (step.action) {
        case Action::Add:
          EXPECT_TRUE(links.TryAdd(step.label, definition(step.definition)));
          ++entered;
          break;
        case Action::Refuse:
          EXPECT_FALSE(links.TryAdd(step.label, definitions[1]));
          break;
        case Action::Find:
          EXPECT_EQ(links.Find(step.label), definition(step.definition));
          break;
      }
      EXPECT_EQ(links.UsesAsciiKeys(), step.asciiKeys);
      EXPECT_EQ(links.Count(), entered);
    }
  }
}

// Generated ASCII labels entered and looked up in a dictionary that compares them by folding
// their bytes give the same entries and answers as in one that uses keys throughout (a snowman
// entered first turns the ASCII comparison off), before and after a label beyond ASCII is looked
// up, and after one is entered.
TEST(LabelDictionaryTest, AsciiComparisonGivesTheAnswersOfFoldedKeys) {
  MarkdownDocument document;
  const auto pairs = GenerateAsciiLabelPairs(/*seed=*/7, /*count=*/6000);
  std::vector<LinkReferenceDefinition*> definitions;
  for (const auto& pair : pairs) definitions.push_back(NewDefinition(document, pair.first));
  LinkReferenceDefinitionGroup::LabelDictionary fast;
  LinkReferenceDefinitionGroup::LabelDictionary keyed;
  ASSERT_TRUE(keyed.TryAdd("\xE2\x98\x83", definitions[0]));
  ASSERT_FALSE(keyed.UsesAsciiKeys());

  const auto enter = [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      ASSERT_EQ(fast.TryAdd(pairs[i].first, definitions[i]),
                keyed.TryAdd(pairs[i].first, definitions[i]))
          << '"' << pairs[i].first << '"';
    }
  };
  const auto lookUpAll = [&] {
    for (const auto& [entered, other] : pairs) {
      ASSERT_EQ(fast.Find(other), keyed.Find(other)) << '"' << other << '"';
      ASSERT_EQ(fast.Find(entered), keyed.Find(entered)) << '"' << entered << '"';
    }
  };
  const std::size_t third = pairs.size() / 3;
  enter(0, third);
  lookUpAll();
  EXPECT_TRUE(fast.UsesAsciiKeys());
  // Only looked up, not entered: keys are made, the ASCII comparison stays.
  EXPECT_EQ(fast.Find("x\xCC\x81"), keyed.Find("x\xCC\x81"));
  enter(third, 2 * third);
  lookUpAll();
  for (std::size_t i = 0; i < 2 * third; ++i) {
    const std::string accented = pairs[i].second + "\xCC\x81";  // a mark after the last one
    ASSERT_EQ(fast.Find(accented), keyed.Find(accented)) << '"' << accented << '"';
  }
  EXPECT_TRUE(fast.UsesAsciiKeys());
  ASSERT_TRUE(fast.TryAdd("caf\xC3\xA9 \xE2\x98\x95", definitions[0]));
  ASSERT_TRUE(keyed.TryAdd("caf\xC3\xA9 \xE2\x98\x95", definitions[0]));
  EXPECT_FALSE(fast.UsesAsciiKeys());
  enter(2 * third, pairs.size());
  lookUpAll();
  EXPECT_EQ(fast.Count() + 1, keyed.Count());  // the snowman
}

// Labels whose folding crosses between ASCII and beyond, in both orders of entering: each is
// entered exactly when no earlier label folds (by ICU) as it does, and every one finds the first
// such label. ASCII labels look among the keys that fold to ASCII only, so this is where a label
// beyond ASCII that folds to ASCII must still meet them.
TEST(LabelDictionaryTest, StressLabelsAgreeWithCaseFolding) {
  const std::vector<std::string> labels = {"k",
                                           "K",
                                           "\xE2\x84\xAA",  // KELVIN SIGN
                                           "kelvin",
                                           "\xE2\x84\xAA"
                                           "ELVIN",  //
                                           "s",
                                           "S",
                                           "\xC5\xBF",  // LONG S
                                           "ss",
                                           "SS",
                                           "\xC3\x9F",
                                           "\xE1\xBA\x9E",  // ß, ẞ
                                           "Stra\xC3\x9F"
                                           "e",
                                           "STRASSE",
                                           "stra\xC5\xBF\xC5\xBF"
                                           "e",
                                           "i",
                                           "I",
                                           "\xC4\xB0",
                                           "\xC4\xB1",
                                           "i\xCC\x87",  // İ, ı, i + dot above
                                           "ff",
                                           "FF",
                                           "\xEF\xAC\x80",
                                           "fi",
                                           "FI",
                                           "\xEF\xAC\x81",  // ﬀ, ﬁ
                                           "ffi",
                                           "\xEF\xAC\x83",
                                           "\xEF\xAC\x80i",
                                           "f\xEF\xAC\x81",  // ﬃ, ﬀi, fﬁ
                                           "st",
                                           "\xEF\xAC\x85",
                                           "\xEF\xAC\x86",  // ﬅ, ﬆ
                                           "\xCF\x83",
                                           "\xCE\xA3",
                                           "\xCF\x82",  // σ, Σ, ς
                                           "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3",
                                           "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82",  // ΟΔΟΣ, οδος
                                           "a",
                                           "A",
                                           "\xEF\xBD\x81",
                                           "\xEF\xBC\xA1",  // ａ, Ａ
                                           "\xEF\xBC\xA1"
                                           "b",
                                           "\xEF\xBD\x81"
                                           "B",  // Ａb, ａB
                                           "caf\xC3\xA9",
                                           "CAF\xC3\x89",
                                           "cafe\xCC\x81",  // café, CAFÉ, cafe + acute
                                           "\xEF\xAC\x80 \xEF\xAC\x81",
                                           "FF FI",
                                           "k ss",
                                           "\xE2\x84\xAA \xC3\x9F"};
  const auto fold = [](const std::string& label) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(label.data(), static_cast<int32_t>(label.size())));
    std::string folded;
    text.foldCase().toUTF8String(folded);
    return folded;
  };
  MarkdownDocument document;
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "in order");
    std::vector<std::string> order = labels;
    if (reversed) std::reverse(order.begin(), order.end());
    LinkReferenceDefinitionGroup::LabelDictionary links;
    std::vector<LinkReferenceDefinition*> definitions;
    for (std::size_t i = 0; i < order.size(); ++i) {
      definitions.push_back(NewDefinition(document, order[i]));
      std::size_t first = 0;
      while (fold(order[first]) != fold(order[i])) ++first;
      EXPECT_EQ(links.TryAdd(order[i], definitions[i]), first == i) << order[i];
      for (std::size_t j = 0; j <= i; ++j) {
        first = 0;
        while (fold(order[first]) != fold(order[j])) ++first;
        ASSERT_EQ(links.Find(order[j]), definitions[first]) << order[j] << " after " << order[i];
      }
    }
  }
}

// A group made by a document takes the storage of its label tables from the document's arena.
TEST(LabelDictionaryTest, TheDocumentGroupKeepsItsTablesInTheDocumentArena) {
  MarkdownDocument document;
  auto& group = LinkReferenceDefinitionExtensions::GetLinkReferenceDefinitions(document, true);
  auto* definition = NewDefinition(document, "x");
  const std::size_t before = document.GetArena().ReservedBytes();
  constexpr int kCount = 20000;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_TRUE(group.Links.TryAdd("label" + std::to_string(i), definition));
  }
  // Slots of at least 16 bytes, at most half of them in use, and the label bytes.
  EXPECT_GE(document.GetArena().ReservedBytes() - before, std::size_t{kCount} * (2 * 16 + 6));
  EXPECT_EQ(group.Links.Find("LABEL19999"), definition);
}

}  // namespace
}  // namespace ZarodorTests
