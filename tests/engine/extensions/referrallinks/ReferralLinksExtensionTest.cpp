/*
 * Checks how rel values are gathered in one extension of the builder and turned into the text of
 * the rel attribute. Keywords and direct calls both end in the same extension, whose list keeps
 * the order of arrival; empty values stay in the list and drop out only when the text is made.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/referrallinks/ReferralLinksExtension.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::ReferralLinks::ReferralLinksExtension;
using Rels = std::vector<std::string>;

TEST(ReferralLinksExtension, KeywordsMergeIntoOneExtension) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::Configure(builder, std::string_view("nofollowlinks+noopenerlinks"));
  ASSERT_EQ(builder.Extensions.Count(), 1);
  auto* referralLinks = builder.Extensions.Find<ReferralLinksExtension>();
  ASSERT_NE(referralLinks, nullptr);
  EXPECT_EQ(referralLinks->Rels, (Rels{"nofollow", "noopener"}));
}

TEST(ReferralLinksExtension, UseReferralLinksAppendsOnlyValuesNotHeldYet) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseReferralLinks(builder, {"nofollow", "nofollow"});
  auto* referralLinks = builder.Extensions.Find<ReferralLinksExtension>();
  ASSERT_NE(referralLinks, nullptr);
  // A new extension copies the values as given.
  EXPECT_EQ(referralLinks->Rels, (Rels{"nofollow", "nofollow"}));
  // Merging compares exactly (case counts) and counts values added in the same call.
  EXPECT_EQ(&MarkdownExtensions::UseReferralLinks(builder, {"noopener", "NoFollow", "noopener"}),
            &builder);
  EXPECT_EQ(builder.Extensions.Count(), 1);
  // Of the three values of the second call, "noopener" is appended, "NoFollow" differs in case
  // from "nofollow" and is appended too, and the repeated "noopener" is dropped: 2 + 2 = 4
  // entries. The pointer taken before the call sees them because the extension is changed in
  // place.
  EXPECT_EQ(referralLinks->Rels, (Rels{"nofollow", "nofollow", "noopener", "NoFollow"}));
}

TEST(ReferralLinksExtension, EmptyValuesAreLeftOutOfTheRelText) {
  EXPECT_EQ(ReferralLinksExtension(Rels{"nofollow", "", "noopener"}).RelText(),
            "nofollow noopener");
  EXPECT_EQ(ReferralLinksExtension(Rels{"", ""}).RelText(), "");
}

// The extension is present and holds one empty value, so its text is empty; the link must then
// have no rel attribute at all, not an empty one.
TEST(ReferralLinksExtension, NoValuesWriteNoRel) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseReferralLinks(builder, {""});
  EXPECT_EQ(Zarodor::Markdown::ToHtml("[a](/b)", builder.Build()), "<p><a href=\"/b\">a</a></p>\n");
}

}  // namespace
}  // namespace ZarodorTests
