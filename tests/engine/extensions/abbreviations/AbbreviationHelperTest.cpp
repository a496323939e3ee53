/*
 * Checks how a document keeps abbreviations under their labels and finds them again. Entries
 * arrive in two ways: ready-made abbreviations go in through AddAbbreviation, and definition
 * records go in through Define and become abbreviations on lookup. Both are read back with the
 * dictionary's Find. The ready-made ones belong to the test, so results are compared by address,
 * which shows which of several objects a label leads to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/extensions/abbreviations/Abbreviation.h"
#include "engine/extensions/abbreviations/AbbreviationHelper.h"
#include "engine/helpers/Exceptions.h"
#include "engine/syntax/MarkdownDocument.h"

namespace ZarodorTests {
namespace {

using Zarodor::Extensions::Abbreviations::Abbreviation;
using Zarodor::Extensions::Abbreviations::AbbreviationHelper;

TEST(AbbreviationHelper, NullArgumentsAreNamed) {
  Zarodor::Syntax::MarkdownDocument document;
  Abbreviation abbreviation(nullptr);
  try {
    AbbreviationHelper::AddAbbreviation(nullptr, "A", &abbreviation);
    FAIL();
  } catch (const Zarodor::Helpers::ArgumentNullException& error) {
    EXPECT_EQ(error.ParamName(), "document");
  }
  try {
    AbbreviationHelper::AddAbbreviation(&document, "A", nullptr);
    FAIL();
  } catch (const Zarodor::Helpers::ArgumentNullException& error) {
    EXPECT_EQ(error.ParamName(), "abbr");
  }
  // The refused null abbreviation came with a valid document, so null here shows that the argument
  // check runs before a dictionary is attached.
  EXPECT_EQ(AbbreviationHelper::GetAbbreviations(&document), nullptr);
}

TEST(AbbreviationHelper, LastDefinitionOfALabelWins) {
  Zarodor::Syntax::MarkdownDocument document;
  Abbreviation first(nullptr);
  Abbreviation second(nullptr);
  AbbreviationHelper::AddAbbreviation(&document, "A", &first);
  AbbreviationHelper::AddAbbreviation(&document, "A", &second);
  auto* abbreviations = AbbreviationHelper::GetAbbreviations(&document);
  ASSERT_NE(abbreviations, nullptr);
  ASSERT_EQ(abbreviations->Count(), 1u);
  // The count of 1 above and this address together show a replacement: the second object took over
  // the entry instead of standing beside the first.
  EXPECT_EQ(abbreviations->Find("A"), &second);
  EXPECT_EQ(abbreviations->Find("B"), nullptr);
}

// A label that is not the abbreviation's own is copied, so it may die after the call; labels
// stored after a lookup join the sorted ones.
TEST(AbbreviationHelper, LabelsAreKeptAndFoundThroughGrowthAndSort) {
  Zarodor::Syntax::MarkdownDocument document;
  std::vector<std::unique_ptr<Abbreviation>> abbreviations;
  for (int i = 0; i < 300; ++i) {
    abbreviations.push_back(std::make_unique<Abbreviation>(nullptr));
    // Labels go in from L299 down to L0, so the order of insertion is not the sorted order.
    std::string label = "L" + std::to_string(299 - i);
    AbbreviationHelper::AddAbbreviation(&document, label, abbreviations.back().get());
    label.assign(label.size(), '?');
  }
  auto* dictionary = AbbreviationHelper::GetAbbreviations(&document);
  ASSERT_NE(dictionary, nullptr);
  ASSERT_EQ(dictionary->Count(), 300u);
  // L0 was added last, at i = 299, and comes first only because the list is ordered by label.
  EXPECT_EQ(dictionary->ByLabel().front()->Label, "L0");
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(dictionary->Find("L" + std::to_string(299 - i)), abbreviations[i].get());
  }
  EXPECT_EQ(dictionary->Find("L300"), nullptr);
  Abbreviation later(nullptr);
  AbbreviationHelper::AddAbbreviation(&document, "L300", &later);
  // L300 is a new label and raises the count from 300 to 301, while L0 replaces the entry of
  // abbreviations[299] and leaves the count alone.
  AbbreviationHelper::AddAbbreviation(&document, "L0", &later);
  EXPECT_EQ(dictionary->Count(), 301u);
  EXPECT_EQ(dictionary->Find("L300"), &later);
  EXPECT_EQ(dictionary->Find("L0"), &later);
}

// A definition line's abbreviation is made when first asked for, once, with the line's parts.
TEST(AbbreviationHelper, DefinitionsMakeTheirAbbreviationOnce) {
  Zarodor::Syntax::MarkdownDocument document;
  auto& dictionary = AbbreviationHelper::GetOrCreateAbbreviations(document);
  const std::string_view line = "*[HTML]: Hyper Text";
  Zarodor::Extensions::Abbreviations::AbbreviationDictionary::Definition definition;
  definition.Label = line.substr(2, 4);
  // Both ends of a slice are inclusive: 9 is the "H" of Hyper and 18 the final "t". The label span
  // 2 to 5 counts the same way.
  definition.Text = Zarodor::Helpers::StringSlice(line, 9, 18);
  definition.LabelSpan = Zarodor::Syntax::SourceSpan(2, 5);
  definition.Line = 3;
  definition.Column = 1;
  dictionary.Define(nullptr, definition);
  Abbreviation* made = dictionary.Find("HTML");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(dictionary.Find("HTML"), made);
  EXPECT_EQ(made->Label, "HTML");
  EXPECT_EQ(made->Text.ToString(), "Hyper Text");
  EXPECT_EQ(made->LabelSpan, Zarodor::Syntax::SourceSpan(2, 5));
  // The record carries no span of the whole definition; the expected one runs from the star at 0
  // to the end of the text at 18.
  EXPECT_EQ(made->Span, Zarodor::Syntax::SourceSpan(0, 18));
  EXPECT_EQ(made->Line(), 3);
  EXPECT_EQ(made->Column(), 1);
}

}  // namespace
}  // namespace ZarodorTests
