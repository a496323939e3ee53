#include <gtest/gtest.h>

#include "engine/parsers/HtmlBlockParser.h"
#include "engine/syntax/HtmlBlock.h"
#include "tests/engine/parsers/BlockTreeTestHelper.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;

using Syntax::HtmlBlock;
using Syntax::HtmlBlockType;
using Syntax::SourceSpan;

class HtmlStructureTest : public testing::TestWithParam<BlockCase> {};

TEST_P(HtmlStructureTest, BuildsTree) {
  EXPECT_EQ(DumpBlocks(GetParam().Markdown), GetParam().Expected) << GetParam().Markdown;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HtmlStructureTest,
    testing::Values(
        // 0: declarations, with an upper-case letter only.
        BlockCase{"<!DOCTYPE html>\na", "html0:<!DOCTYPE html> p:a"},
        BlockCase{"<!doctype html>", "html0:<!doctype html>"},
        // 1 to 3: end at their closing text, blank lines included.
        BlockCase{"<![CDATA[\n\nx\n]]>\na", "html1:<![CDATA[\\n\\nx\\n]]> p:a"},
        BlockCase{"<!-- a -->\nb", "html2:<!-- a --> p:b"},
        BlockCase{"<!-- a\n\nb --> c\nd", "html2:<!-- a\\n\\nb --> c p:d"},
        BlockCase{"<?php\nx ?>\ny", "html3:<?php\\nx ?> p:y"},
        // 4: pre, script, style, textarea.
        BlockCase{"<script>\na\n</SCRIPT>\nb", "html4:<script>\\na\\n</SCRIPT> p:b"},
        BlockCase{"<pre x>\n\na</pre>\nb", "html4:<pre x>\\n\\na</pre> p:b"},
        BlockCase{"<style>p{}</style>\na", "html4:<style>p{}</style> p:a"},
        BlockCase{"<textarea\n\n</textarea>", "html4:<textarea\\n\\n</textarea>"},
        // An open tag of these names is never of the seventh kind; a closing one may be.
        BlockCase{"</pre>", "html6:</pre>"}, BlockCase{"<pre/>", "p:<pre/>"},
        BlockCase{"<Script/>", "p:<Script/>"},
        // 5: the tag table; ends at an empty line.
        BlockCase{"<div>\na\n\nb", "html5:<div>\\na p:b"},
        BlockCase{"<div></div>\n<p>x", "html5:<div></div>\\n<p>x"},
        BlockCase{"</DIV>", "html5:</DIV>"}, BlockCase{"<source src=x>", "html6:<source src=x>"},
        BlockCase{"<div/>", "html5:<div/>"}, BlockCase{"<div\nclass=x>", "html5:<div\\nclass=x>"},
        BlockCase{"  <div>", "html5:  <div>"}, BlockCase{"    <div>", "code:<div>"},
        BlockCase{"<divx>", "html6:<divx>"},
        // A line of nothing but spaces or tabs is blank: it ends the block and is not in it.
        BlockCase{"<div>\n  \nb", "html5:<div> p:b"}, BlockCase{"<div>\n\t\nb", "html5:<div> p:b"},
        BlockCase{"<div align=\"center\">\n<img src=\"logo.png\">\n</div>\n  \n# Title",
                  "html5:<div align=\"center\">\\n<img src=\"logo.png\">\\n</div> h1:Title"},
        BlockCase{"<custom>\n \t \n# Title", "html6:<custom> h1:Title"},
        BlockCase{"> <div>\n> a\n>\n> b", "quote[html5:<div>\\na p:b]"},
        BlockCase{"> <div>\n>   \n> b", "quote[html5:<div> p:b]"},
        BlockCase{"- <div>\n   \n  b", "ul-loose[li[html5:<div> p:b]]"},
        // Kinds 1 to 4 keep such a line as content.
        BlockCase{"<!-- a\n  \nb -->", "html2:<!-- a\\n  \\nb -->"},
        // 6: any other complete tag alone on its line; it cannot interrupt a paragraph.
        BlockCase{"<custom>\na\n\nb", "html6:<custom>\\na p:b"},
        BlockCase{"<a href=\"x\">  ", "html6:<a href=\"x\">  "},
        BlockCase{"<custom> x", "p:<custom> x"}, BlockCase{"a\n<custom>", "p:a\\n<custom>"},
        BlockCase{"<abcdefghijk>", "html6:<abcdefghijk>"}, BlockCase{"<1a>", "p:<1a>"},
        BlockCase{"a\n<div>\nb", "p:a html5:<div>\\nb"},
        // Tag names that end the line or are followed by what no tag may hold there.
        BlockCase{"<https://x.y>", "p:<https://x.y>"}, BlockCase{"<a-b>", "html6:<a-b>"},
        BlockCase{"<a-b", "p:<a-b"}, BlockCase{"<a=b>", "p:<a=b>"},
        BlockCase{"<a\tb=c>", "html6:<a\tb=c>"}, BlockCase{"<a\fb>", "p:<a\fb>"},
        BlockCase{"<a\xC2\xA0"
                  "b>",
                  "p:<a\xC2\xA0"
                  "b>"},
        BlockCase{"<div\xC2\xA0>", "p:<div\xC2\xA0>"}, BlockCase{"<div\f>", "p:<div\f>"},
        BlockCase{"<pre\xC2\xA0>", "p:<pre\xC2\xA0>"}, BlockCase{"<a/>", "html6:<a/>"},

        BlockCase{"<a/ >", "p:<a/ >"}, BlockCase{"<div", "html5:<div"},
        BlockCase{"</div", "html5:</div"}, BlockCase{"<h1>x", "html5:<h1>x"},
        BlockCase{"<h12>", "html6:<h12>"}));

TEST(HtmlBlockParserTest, BlockFields) {
  auto parse = ParseBlocks("  <!-- x\ny -->\n");
  ASSERT_EQ(parse.Document->Count(), 1);
  auto* html = dynamic_cast<HtmlBlock*>((*parse.Document)[0]);
  ASSERT_NE(html, nullptr);
  EXPECT_EQ(html->Type, HtmlBlockType::Comment);
  EXPECT_EQ(html->Column(), 0);
  EXPECT_EQ(html->Span, SourceSpan(2, 13));
  EXPECT_EQ(LinesText(*html), "  <!-- x\\ny -->");
}

}  // namespace
}  // namespace ZarodorTests
