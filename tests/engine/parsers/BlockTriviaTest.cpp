#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/parsers/TriviaTestHelper.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;

/// A text and every trivia slice the block phase must record for it (see TriviaTestHelper.h).
struct TriviaCase {
  const char* Markdown;
  std::vector<std::string> Expected;
};

std::string Joined(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) text += entry + "\n";
  return text;
}

class BlockTriviaTest : public testing::TestWithParam<TriviaCase> {};

TEST_P(BlockTriviaTest, RecordsEachPieceOfTheSourceOnceInItsPlace) {
  EXPECT_EQ(Joined(ListTrivia(GetParam().Markdown)), Joined(GetParam().Expected))
      << GetParam().Markdown;
}

INSTANTIATE_TEST_SUITE_P(
    QuotesAndLists, BlockTriviaTest,
    testing::Values(
        // The end of an empty quote line stays with the quote the next line closes.
        TriviaCase{">\na",
                   {R"(quote[0].Line[0]="" ">" "" "\n")", R"(quote[0].Line[1]="" "" "" "")",
                    R"(quote[0].LinesAfter[0]="\n")", R"(p[1].Lines[0]="a")"}},
        TriviaCase{
            ">>\n\n",
            {R"(quote[0].Line[0]="" ">" "" "\n")", R"(quote[0]/quote[0].Line[0]="" ">" "" "\n")",
             R"(quote[0]/quote[0].LinesAfter[0]="\n")", R"(quote[0]/quote[0].LinesAfter[1]="\n")"}},
        TriviaCase{"> a\n>\nb",
                   {R"(quote[0].Line[0]="" "> " "" "\n")", R"(quote[0].Line[1]="" ">" "" "\n")",
                    R"(quote[0].Line[2]="" "" "" "")", R"(quote[0]/p[0].Lines[0]="a\n")",
                    R"(quote[0]/p[0].LinesAfter[0]="\n")", R"(p[1].Lines[0]="b")"}},
        // The end of an empty item's line stays with the item, not with the next paragraph.
        TriviaCase{
            "> -\n> b\n",
            {R"(quote[0].Line[0]="" "> " "" "\n")", R"(quote[0].Line[1]="" "> " "" "\n")",
             R"(quote[0]/list[0]/li[0].LinesAfter[0]="\n")", R"(quote[0]/p[1].Lines[0]="b\n")"}},
        // An empty item ended by a quoted empty line: both line ends stay in the quote, after
        // the item, not with the paragraph.
        TriviaCase{"> -\n>\n> b\n",
                   {R"(quote[0].Line[0]="" "> " "" "\n")", R"(quote[0].Line[1]="" ">" "" "\n")",
                    R"(quote[0].Line[2]="" "> " "" "\n")", R"(quote[0]/list[0].LinesAfter[0]="\n")",
                    R"(quote[0]/list[0].LinesAfter[1]="\n")", R"(quote[0]/p[1].Lines[0]="b\n")"}},
        // White space that a fenced or HTML block takes as content is not the quote's too.
        TriviaCase{"> ```\n>  \n> ```\n",
                   {R"(quote[0].Line[0]="" "> " "" "\n")", R"(quote[0].Line[1]="" "> " "" "\n")",
                    R"(quote[0].Line[2]="" "> " "" "\n")", R"(quote[0]/fence[0].Lines[0]=" \n")"}},
        TriviaCase{"> <!--\n>  \n> -->\n",
                   {R"(quote[0].Line[0]="" "> " "" "\n")", R"(quote[0].Line[1]="" "> " "" "\n")",
                    R"(quote[0].Line[2]="" "> " "" "\n")", R"(quote[0]/html[0].Lines[0]="<!--\n")",
                    R"(quote[0]/html[0].Lines[1]=" \n")", R"(quote[0]/html[0].Lines[2]="-->\n")"}},
        // A quote line of white space that no leaf takes keeps it.
        TriviaCase{"> a\n>  \n",
                   {R"(quote[0].Line[0]="" "> " "" "\n")", R"(quote[0].Line[1]="" "> " " " "\n")",
                    R"(quote[0]/p[0].Lines[0]="a\n")", R"(quote[0]/p[0].LinesAfter[0]="\n")"}},
        // Definitions over several quoted lines: each piece is the text of its own line; a
        // piece over two lines holds the stream's text, without the markers between.
        TriviaCase{
            "> [a]: /u\n> \"title\"\n",
            {R"(quote[0].Line[0]="" "> " "" "\n")", R"(quote[0].Line[1]="" "> " "" "\n")",
             R"(quote[0]/def[0].LabelWithTrivia="a")", R"(quote[0]/def[0].TriviaBeforeUrl=" ")",
             R"(quote[0]/def[0].UnescapedUrl="/u")", R"(quote[0]/def[0].TriviaBeforeTitle="\n")",
             R"(quote[0]/def[0].UnescapedTitle="title")"}},
        TriviaCase{
            "> [a]:\n>   /u \"t\n> u\"  \n",
            {R"(quote[0].Line[0]="" "> " "" "\n")", R"(quote[0].Line[1]="" "> " "" "\n")",
             R"(quote[0].Line[2]="" "> " "" "\n")", R"(quote[0]/def[0].LabelWithTrivia="a")",
             R"(quote[0]/def[0].TriviaBeforeUrl="\n  ")", R"(quote[0]/def[0].UnescapedUrl="/u")",
             R"(quote[0]/def[0].TriviaBeforeTitle=" ")", R"(quote[0]/def[0].UnescapedTitle="t\nu")",
             R"(quote[0]/def[0].TriviaAfter="  ")"}},
        TriviaCase{"[a]: /u \"t\"\n[b]:\n  /v\n  \"w\"\nx",
                   {R"(def[0].LabelWithTrivia="a")", R"(def[0].TriviaBeforeUrl=" ")",
                    R"(def[0].UnescapedUrl="/u")", R"(def[0].TriviaBeforeTitle=" ")",
                    R"(def[0].UnescapedTitle="t")", R"(def[1].LabelWithTrivia="b")",
                    R"(def[1].TriviaBeforeUrl="\n  ")", R"(def[1].UnescapedUrl="/v")",
                    R"(def[1].TriviaBeforeTitle="\n  ")", R"(def[1].UnescapedTitle="w")",
                    R"(p[2].Lines[0]="x")"}}));

}  // namespace
}  // namespace ZarodorTests
