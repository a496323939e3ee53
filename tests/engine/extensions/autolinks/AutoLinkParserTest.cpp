/*
 * Checks which bare addresses become links and how the options change the result. WithOptions
 * converts one line with given options, and the tests compare the complete HTML, so text that must
 * stay unlinked is checked along with the links. Further tests cover null options, replacing an
 * extension that was registered earlier, and a long paragraph that mixes linked and unlinked
 * addresses.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/autolinks/AutoLinkExtension.h"
#include "engine/extensions/autolinks/AutoLinkOptions.h"
#include "engine/extensions/autolinks/AutoLinkParser.h"
#include "engine/extensions/tasklists/TaskListExtension.h"
#include "engine/helpers/Exceptions.h"

namespace ZarodorTests {
namespace {

using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::AutoLinks::AutoLinkExtension;
using Zarodor::Extensions::AutoLinks::AutoLinkOptions;
using Zarodor::Extensions::AutoLinks::AutoLinkParser;

// Builds a fresh pipeline on each call, so a test can change its options between two calls and see
// the effect, as the one about hosts without a period does.
std::string WithOptions(const AutoLinkOptions& options, std::string_view markdown) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseAutoLinks(builder, options);
  return Zarodor::Markdown::ToHtml(markdown, builder.Build());
}

TEST(AutoLinkParser, NullOptionsAreRefused) {
  try {
    AutoLinkParser parser(nullptr);
    FAIL() << "no exception";
  } catch (const Zarodor::Helpers::ArgumentNullException& error) {
    EXPECT_EQ(error.ParamName(), "options");
  }
}

TEST(AutoLinkParser, OpenInNewWindowAddsTheTargetToEveryLink) {
  AutoLinkOptions options;
  options.OpenInNewWindow = true;
  // A link for a telephone address shows only what follows the scheme: "tel:1" is the target and
  // "1" the text.
  EXPECT_EQ(WithOptions(options, "www.x.example and tel:1"),
            "<p><a href=\"http://www.x.example\" target=\"_blank\">www.x.example</a> and "
            "<a href=\"tel:1\" target=\"_blank\">1</a></p>\n");
}

TEST(AutoLinkParser, WwwLinksMayGetHttps) {
  AutoLinkOptions options;
  options.UseHttpsForWWWLinks = true;
  EXPECT_EQ(WithOptions(options, "www.x.example http://y.example"),
            "<p><a href=\"https://www.x.example\">www.x.example</a> "
            "<a href=\"http://y.example\">http://y.example</a></p>\n");
}

TEST(AutoLinkParser, AHostWithoutPeriodNeedsTheSwitch) {
  AutoLinkOptions options;
  EXPECT_EQ(WithOptions(options, "http://localhost"), "<p>http://localhost</p>\n");
  options.AllowDomainWithoutPeriod = true;
  EXPECT_EQ(WithOptions(options, "http://localhost"),
            "<p><a href=\"http://localhost\">http://localhost</a></p>\n");
}

TEST(AutoLinkParser, ThePreviousCharactersComeFromTheOptions) {
  AutoLinkOptions options;
  // The given list is the one that counts: the address after "«" opens, and the one after "("
  // stays text because that character is not in it.
  options.ValidPreviousCharacters = "«";
  EXPECT_EQ(WithOptions(options, "«www.x.example (www.y.example"),
            "<p>«<a href=\"http://www.x.example\">www.x.example</a> (www.y.example</p>\n");
}

TEST(AutoLinkParser, ALetterAmongThePreviousCharactersStillOpensInsideAWord) {
  AutoLinkOptions options;
  options.ValidPreviousCharacters = "x";
  // In "xwww" the address opens after the listed "x" even though both are in one word; "a" is not
  // listed, so "awww" stays plain.
  EXPECT_EQ(WithOptions(options, "xwww.x.example awww.y.example"),
            "<p>x<a href=\"http://www.x.example\">www.x.example</a> awww.y.example</p>\n");
}

TEST(AutoLinkExtension, UseAutoLinksReplacesTheEarlierOneInPlace) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseAutoLinks(builder);
  // A second extension is put behind the first, so that replacing in place can be told from
  // removing and adding at the end.
  MarkdownExtensions::AddOnce<Zarodor::Extensions::TaskLists::TaskListExtension>(builder);
  AutoLinkOptions options;
  options.OpenInNewWindow = true;
  MarkdownExtensions::UseAutoLinks(builder, options);
  ASSERT_EQ(builder.Extensions.Count(), 2);
  auto* first = dynamic_cast<AutoLinkExtension*>(builder.Extensions[0]);
  ASSERT_NE(first, nullptr);
  // The option was set only for the second call, so this shows that the extension at index 0
  // carries the later options.
  EXPECT_TRUE(first->Options.OpenInNewWindow);
}

// Every address of a long paragraph is decided on its own, whatever stands before it.
TEST(AutoLinkParser, ManyAddressesAfterAnchorsAndLinks) {
  std::string markdown;
  std::string expected = "<p>";
  for (int i = 0; i < 200; ++i) {
    // Each round holds three addresses: one inside a raw HTML anchor, which stays as it is, one
    // standing free, which is linked, and one in a link's label, which remains the text of that
    // link to /u.
    markdown += "<a href=\"/\">www.in.example</a> www.out.example [www.t.example](/u) ";
    expected +=
        "<a href=\"/\">www.in.example</a> <a href=\"http://www.out.example\">www.out.example</a> "
        "<a href=\"/u\">www.t.example</a> ";
  }
  // The closing star must end the address and still close the emphasis, so the link ends up inside
  // the em element.
  markdown += "*www.end.example*";
  expected += "<em><a href=\"http://www.end.example\">www.end.example</a></em></p>\n";
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseAutoLinks(builder);
  EXPECT_EQ(Zarodor::Markdown::ToHtml(markdown, builder.Build()), expected);
}

}  // namespace
}  // namespace ZarodorTests
