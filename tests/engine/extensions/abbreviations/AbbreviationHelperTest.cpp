#include <gtest/gtest.h>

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
  EXPECT_EQ(AbbreviationHelper::GetAbbreviations(&document), nullptr);
}

TEST(AbbreviationHelper, LastDefinitionOfALabelWins) {
  Zarodor::Syntax::MarkdownDocument document;
  Abbreviation first(nullptr);
  Abbreviation second(nullptr);
  AbbreviationHelper::AddAbbreviation(&document, "A", &first);
  AbbreviationHelper::AddAbbreviation(&document, "A", &second);
  const auto* abbreviations = AbbreviationHelper::GetAbbreviations(&document);
  ASSERT_NE(abbreviations, nullptr);
  ASSERT_EQ(abbreviations->Items.size(), 1u);
  EXPECT_EQ(abbreviations->Items.at("A"), &second);
}

}  // namespace
}  // namespace ZarodorTests
