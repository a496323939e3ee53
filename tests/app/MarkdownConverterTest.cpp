// Page assembly and output naming in this process; whole conversions through the built pelvar.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/MarkdownConverter.h"
#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "tests/app/AppStateGuard.h"
#include "tests/app/PelvarProcess.h"

namespace pelvar::Testing {
namespace {

using MarkdownConverter::BuildPipeline;
using MarkdownConverter::DefaultCss;
using MarkdownConverter::GenerateCompleteHtml;
using MarkdownConverter::GetFinalCssContent;
using MarkdownConverter::GetUniqueHtmlFileName;
using MarkdownConverter::LoadMarkdownAndConvert;

// The UTF-8 byte-order mark. Converted files start with it, while the text from
// GenerateCompleteHtml does not, so Page() leaves it out and the tests that read files add it.
const std::string kBom = "\xEF\xBB\xBF";

// The built-in style sheet from its rules: selector lines indented by 8, declarations by 12,
// the h1 and h2 rules on one line each.
std::string DefaultCssFromRules() {
  // With oneLine the selector, braces and declarations share a line; otherwise the selector, each
  // declaration and the closing brace take a line each.
  struct Rule {
    const char* selector;
    std::vector<const char*> declarations;
    bool oneLine = false;
  };
  const Rule rules[] = {
      {"body",
       {"font-family: -apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, 'Helvetica Neue', "
        "Arial, sans-serif;",
        "line-height: 1.6;", "max-width: 900px;", "margin: 0 auto;", "padding: 20px;",
        "color: #333;"}},
      {"h1, h2, h3, h4, h5, h6",
       {"margin-top: 24px;", "margin-bottom: 16px;", "font-weight: 600;", "line-height: 1.25;"}},
      {"h1",
       {"font-size: 2em;", "border-bottom: 1px solid #eaecef;", "padding-bottom: 0.3em;"},
       true},
      {"h2",
       {"font-size: 1.5em;", "border-bottom: 1px solid #eaecef;", "padding-bottom: 0.3em;"},
       true},
      {"code",
       {"background-color: #f6f8fa;", "border-radius: 3px;", "padding: 0.2em 0.4em;",
        "font-family: 'Courier New', Courier, monospace;"}},
      {"pre",
       {"background-color: #f6f8fa;", "border-radius: 6px;", "padding: 16px;", "overflow: auto;"}},
      {"pre code", {"background-color: transparent;", "padding: 0;"}},
      {"blockquote",
       {"border-left: 4px solid #dfe2e5;", "color: #6a737d;", "padding-left: 16px;",
        "margin-left: 0;"}},
      {"table", {"border-collapse: collapse;", "width: 100%;", "margin: 16px 0;"}},
      {"table th, table td", {"border: 1px solid #dfe2e5;", "padding: 8px 13px;"}},
      {"table th", {"background-color: #f6f8fa;", "font-weight: 600;"}},
      {"img", {"max-width: 100%;", "height: auto;"}},
      {"a", {"color: #0366d6;", "text-decoration: none;"}},
      {"a:hover", {"text-decoration: underline;"}},
      {"ul.contains-task-list", {"list-style-type: none;", "padding-left: 0;"}},
      {"ul.contains-task-list li", {"padding-left: 24px;"}},
  };
  const std::string eight(8, ' '), twelve(12, ' ');
  std::string css = "\r\n";
  for (const Rule& rule : rules) {
    if (rule.oneLine) {
      css += eight + rule.selector + " {";
      // Each declaration brings its own semicolon, so a single space is the whole separator.
      for (const char* declaration : rule.declarations) css += std::string(" ") + declaration;
      css += " }\r\n";
      continue;
    }
    css += eight + rule.selector + " {\r\n";
    for (const char* declaration : rule.declarations) css += twelve + declaration + "\r\n";
    css += eight + "}\r\n";
  }
  // The sheet ends in eight spaces without a line end, just as it begins with a bare CR LF; both
  // belong to the expected bytes.
  return css + eight;
}

TEST(MarkdownConverterCss, BuiltInStyleSheetIsExact) {
  EXPECT_EQ(DefaultCss, DefaultCssFromRules());
  // A second check on the length: an edit made alike in the sheet and in the rules above still
  // fails here if it changes the size.
  EXPECT_EQ(DefaultCss.size(), 2045u);
}

// Absent and empty text both fall back to the built-in sheet. Anything else is used as it is: one
// space is not trimmed away, and a final LF stays.
TEST(MarkdownConverterCss, OnlyTextOfOneCharacterOrMoreIsUsed) {
  EXPECT_EQ(GetFinalCssContent(std::nullopt), DefaultCss);
  EXPECT_EQ(GetFinalCssContent(std::string()), DefaultCss);
  EXPECT_EQ(GetFinalCssContent(std::string(" ")), " ");
  EXPECT_EQ(GetFinalCssContent(std::string("p {}\n")), "p {}\n");
}

// The fourteen template lines, each ended by CR LF.
std::string Page(const std::string& title, const std::string& css, const std::string& body) {
  // Encodes nothing, so callers pass the title already encoded. The style sheet and the body are
  // each followed by the template's own CR LF: a body ending in LF is therefore followed by LF CR
  // LF in the page.
  return "<!DOCTYPE html>\r\n"
         "<html lang=\"it\">\r\n"
         "<head>\r\n"
         "    <meta charset=\"UTF-8\">\r\n"
         "    <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\r\n"
         "    <title>" +
         title +
         "</title>\r\n"
         "    <style>\r\n" +
         css +
         "\r\n"
         "    </style>\r\n"
         "</head>\r\n"
         "<body>\r\n" +
         body +
         "\r\n"
         "</body>\r\n"
         "</html>\r\n";
}

// LF line ends inside the body and the sheet stay LF between the template's CR LF lines, and three
// empty strings still give the whole template.
TEST(MarkdownConverterPage, TemplateHoldsBodyAndStyleSheetUnchanged) {
  EXPECT_EQ(GenerateCompleteHtml("<p>x</p>\n", "notes", "p {\n}\n"),
            Page("notes", "p {\n}\n", "<p>x</p>\n"));
  EXPECT_EQ(GenerateCompleteHtml("", "", ""), Page("", "", ""));
  // Only the title is encoded.
  EXPECT_EQ(GenerateCompleteHtml("<b>&amp;</b>", "<R&D>", "a > b"),
            Page("&lt;R&amp;D&gt;", "a > b", "<b>&amp;</b>"));
}

// googletest builds a new fixture object for each test, so each one starts with its own TempHome
// and the names taken in one test do not count in another.
class MarkdownConverterNames : public testing::Test {
 protected:
  std::string Folder() const { return home_.Root().string(); }
  void Touch(const std::string& name) const { WriteFile(home_.Root() / name, ""); }

  TempHome home_;
};

TEST_F(MarkdownConverterNames, FirstFreeNameIsTaken) {
  EXPECT_EQ(GetUniqueHtmlFileName(Folder(), "notes"), "notes.html");
  Touch("notes.html");
  EXPECT_EQ(GetUniqueHtmlFileName(Folder(), "notes"), "notes_1.html");
  Touch("notes_1.html");
  // Number 3 is taken while 2 is free: the search must return the lowest free number, not the one
  // after the highest.
  Touch("notes_3.html");
  EXPECT_EQ(GetUniqueHtmlFileName(Folder(), "notes"), "notes_2.html");
  // The base name is used as given: an empty one leaves just the extension, and a dot inside it
  // does not start an extension to cut off.
  EXPECT_EQ(GetUniqueHtmlFileName(Folder(), ""), ".html");
  EXPECT_EQ(GetUniqueHtmlFileName(Folder(), "a.b"), "a.b.html");
}

TEST_F(MarkdownConverterNames, FoldersDoNotTakeANameButLinksDo) {
  // The search itself passes over folders, so it can offer a name that a folder holds.
  // NameTakenByAFolderGoesToTheNextFreeOne below covers what a conversion does then.
  std::filesystem::create_directory(home_.Root() / "notes.html");
  EXPECT_EQ(GetUniqueHtmlFileName(Folder(), "notes"), "notes.html");
  Touch("target");
  // The link leads to an existing regular file and takes the name just as that file would.
  std::filesystem::create_symlink(home_.Root() / "target", home_.Root() / "page.html");
  EXPECT_EQ(GetUniqueHtmlFileName(Folder(), "page"), "page_1.html");
}

TEST_F(MarkdownConverterNames, SearchEndsAfterNumber9999) {
  Touch("n.html");
  // With n.html these leave number 9999 as the last one free. Once that is taken too, the result
  // must be absent rather than n_10000.html.
  for (int n = 1; n <= 9998; ++n) Touch("n_" + std::to_string(n) + ".html");
  EXPECT_EQ(GetUniqueHtmlFileName(Folder(), "n"), "n_9999.html");
  Touch("n_9999.html");
  EXPECT_EQ(GetUniqueHtmlFileName(Folder(), "n"), std::nullopt);
}

TEST(MarkdownConverterFiles, MissingInputsAndFoldersConvertNothing) {
  AppStateGuard state;
  // Needs no reset at the end of the test, since the guard's destructor sets SilentMode back to
  // false.
  MyOptions::SilentMode = true;
  const std::filesystem::path root = state.Home().Root();
  // A folder with a Markdown extension must be treated like a missing path: result 0 and no page.
  std::filesystem::create_directory(root / "folder.md");
  EXPECT_EQ(LoadMarkdownAndConvert((root / "missing.md").string(), std::nullopt), 0);
  EXPECT_EQ(LoadMarkdownAndConvert((root / "folder.md").string(), std::nullopt), 0);
  EXPECT_FALSE(std::filesystem::exists(root / "missing.html"));
  EXPECT_FALSE(std::filesystem::exists(root / "folder.html"));
}

TEST(MarkdownConverterPipeline, IsTheAdvancedSetInItsOrderNewForEveryFile) {
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::UseAdvancedExtensions(builder);
  const auto advanced = builder.Build();
  const auto converter = BuildPipeline();
  // An ASSERT, because the loop below indexes both lists by the count of one of them.
  ASSERT_EQ(converter->Extensions.Count(), advanced->Extensions.Count());
  for (int i = 0; i < advanced->Extensions.Count(); i++) {
    // typeid on the dereferenced elements compares the classes of the two extensions at each
    // position. This pins kind and order, not how an extension is configured.
    EXPECT_EQ(typeid(*converter->Extensions[i]), typeid(*advanced->Extensions[i])) << i;
  }
  // Compares the pipelines by identity. The first one is still held in converter, so a new
  // pipeline cannot happen to get the same address.
  EXPECT_NE(BuildPipeline(), converter);
}

// Whole runs of the converter on files in one folder of a throw-away home.
class PageConversion : public testing::Test {
 protected:
  std::filesystem::path Folder() const { return home_.Root() / "notes"; }
  void Input(const std::string& name, const std::string& bytes) const {
    WriteFile(Folder() / name, bytes);
  }
  std::string Output(const std::string& name) const { return ReadFile(Folder() / name); }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, so the names are sorted to be comparable with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs the converter from inside Folder(), so tests can name inputs by bare file name. A
  // time-out or a nonzero exit code fails the test here, which means that runs in which one file
  // cannot be converted are also expected to exit with 0.
  ProcessResult Run(const std::vector<std::string>& arguments, RunOptions options = {}) const {
    std::filesystem::create_directories(Folder());
    options.workingDirectory = Folder();
    ProcessResult run = RunPelvar(home_, arguments, options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    return run;
  }

  // The run's lines from the first file's progress prefix on.
  static std::vector<std::string> LoopLines(const ProcessResult& run) {
    std::vector<std::string> lines = Lines(run.out);
    // Drops what is printed before the first file. When no line starts with "1/" the result is
    // empty, so callers check the size or use at() before relying on a line.
    auto first = std::find_if(lines.begin(), lines.end(),
                              [](const std::string& line) { return line.starts_with("1/"); });
    return std::vector<std::string>(first, lines.end());
  }

  // What the engine makes of the text, as the converter's pipeline renders it.
  static std::string Body(const std::string& markdown) {
    // Rendered in this process with a new pipeline on each call. Comparisons against it check what
    // surrounds the body and that the built program renders alike; tests with literal HTML pin the
    // rendering itself.
    return Zarodor::Markdown::ToHtml(markdown, BuildPipeline());
  }

  TempHome home_;
};

TEST_F(PageConversion, PageBytesAreMarkTemplateAndRenderedBody) {
  const std::string markdown =
      "# Notes\n\nSome *text* & `code`.\n\n> quoted\n\n- one\n- two\n\n    indented\n";
  Input("notes.md", markdown);
  ProcessResult run = Run({"notes.md"});
  EXPECT_EQ(Output("notes.html"), kBom + Page("notes", std::string(DefaultCss), Body(markdown)));
  // The whole tail is compared, so an extra line anywhere after the first progress line fails the
  // test. The path is expected in full here; LongPathIsShortenedInItsLine covers the shortened
  // form.
  EXPECT_EQ(LoopLines(run),
            (std::vector<std::string>{"1/1 - Processing file " + (Folder() / "notes.md").string(),
                                      " - HTML generated: notes.html", "Processed files are n. 1",
                                      "Extracted files are n. 1"}));
  EXPECT_EQ(run.err, "");
  // A plain paragraph, as any CommonMark renderer writes it.
  Input("plain.md", "Some *text* & more\n");
  Run({"plain.md"});
  EXPECT_EQ(Output("plain.html"), kBom + Page("plain", std::string(DefaultCss),
                                              "<p>Some <em>text</em> &amp; more</p>\n"));
}

TEST_F(PageConversion, NamesFollowTheInputAndSkipTakenOnes) {
  Input("notes.md", "x\n");
  // Two names are taken before the run, so the page must go to notes_2.html and both files must
  // keep their bytes, as checked below.
  Input("notes.html", "mine");
  Input("notes_1.html", "mine too");
  Input("a.b.md", "x\n");
  Input("README", "x\n");
  // A name whose only '.' comes first has no extension: the whole name is the page's.
  Input(".md", "x\n");
  Input(".notes", "x\n");
  Input(".todo", "x\n");
  // Here the last dot is not the first character, so .md is cut off as the extension and .b
  // remains as the page's name.
  Input(".b.md", "x\n");
  ProcessResult run = Run({"notes.md", "a.b.md", "README", ".md", ".notes", ".todo", ".b.md"});
  const std::vector<std::string> lines = LoopLines(run);
  // Two lines for each of the seven files and two lines of totals make 16. The result line of file
  // k, counted from 1, is at index 2k - 1: a.b.md is the second file, so its line is lines[3].
  ASSERT_EQ(lines.size(), 16u) << run.out;
  EXPECT_EQ(lines[1], " - HTML generated: notes_2.html");
  EXPECT_EQ(lines[3], " - HTML generated: a.b.html");
  EXPECT_EQ(lines[5], " - HTML generated: README.html");
  EXPECT_EQ(lines[7], " - HTML generated: .md.html");
  EXPECT_EQ(lines[9], " - HTML generated: .notes.html");
  EXPECT_EQ(lines[11], " - HTML generated: .todo.html");
  EXPECT_EQ(lines[13], " - HTML generated: .b.html");
  EXPECT_EQ(Output("notes.html"), "mine");
  EXPECT_EQ(Output("notes_1.html"), "mine too");
  // The title follows the input's name, not the output's: the page in notes_2.html is still titled
  // notes.
  EXPECT_NE(Output("notes_2.html").find("<title>notes</title>"), std::string::npos);
  EXPECT_NE(Output("a.b.html").find("<title>a.b</title>"), std::string::npos);
  EXPECT_NE(Output("README.html").find("<title>README</title>"), std::string::npos);
  // Searching with the line ends and the indent included also shows that the title stands alone on
  // its line.
  EXPECT_NE(Output(".md.html").find("\r\n    <title>.md</title>\r\n"), std::string::npos);
  EXPECT_NE(Output(".notes.html").find("\r\n    <title>.notes</title>\r\n"), std::string::npos);
  EXPECT_NE(Output(".todo.html").find("\r\n    <title>.todo</title>\r\n"), std::string::npos);
  EXPECT_NE(Output(".b.html").find("\r\n    <title>.b</title>\r\n"), std::string::npos);
}

TEST_F(PageConversion, TitleIsHtmlEncoded) {
  // The bytes C3 A9 are the letter é in UTF-8. In the title it becomes a decimal reference to 233
  // and the apostrophe one to 39, while the output's file name keeps the raw characters.
  Input("R&D \xC3\xA9t\xC3\xA9 'x' <y>.md", "x\n");
  Run({"R&D*.md"});
  EXPECT_NE(Output("R&D \xC3\xA9t\xC3\xA9 'x' <y>.html")
                .find("<title>R&amp;D &#233;t&#233; &#39;x&#39; &lt;y&gt;</title>"),
            std::string::npos);
}

TEST_F(PageConversion, LongPathIsShortenedInItsLine) {
  // The name alone has 73 characters, so the path is longer than the shortened form of 30 + 3 + 30
  // = 63 wherever the temporary home lies.
  const std::string name = std::string(70, 'n') + ".md";
  Input(name, "x\n");
  const std::string path = (Folder() / name).string();
  ProcessResult run = Run({name});
  EXPECT_EQ(LoopLines(run).at(0),
            "1/1 - Processing file " + path.substr(0, 30) + "..." + path.substr(path.size() - 30));
  // The log must carry the same shortened path as the progress line.
  EXPECT_NE(ReadFile(home_.LogFile()).find("|Processing file " + path.substr(0, 30) + "..."),
            std::string::npos);
  // The result line is not shortened: the page's name of 75 characters appears in full.
  EXPECT_EQ(LoopLines(run).at(1), " - HTML generated: " + std::string(70, 'n') + ".html");
}

TEST_F(PageConversion, EmptyInputGivesAFullPage) {
  Input("empty.md", "");
  Run({"empty.md"});
  EXPECT_EQ(Output("empty.html"), kBom + Page("empty", std::string(DefaultCss), ""));
  // Checked literally as well: with an empty body, the template's own CR LF after it leaves one
  // empty line between the body tags.
  EXPECT_TRUE(Output("empty.html").ends_with("<body>\r\n\r\n</body>\r\n</html>\r\n"));
}

TEST_F(PageConversion, MarkedUtf16AndUtf32ConvertLikeUtf8) {
  using namespace std::string_literals;
  // "# é\n\n中 *x*\n" in each encoding, after its byte-order mark.
  const std::string utf8 = "# \xC3\xA9\n\n\xE4\xB8\xAD *x*\n";
  // The character 中 is U+4E2D, so its bytes are 2D 4E in little-endian and 4E 2D in big-endian
  // order. The UTF-32 input starts with FF FE just like the UTF-16 one; the two zero bytes after
  // that tell them apart, so the longer mark has to be recognized first. The s suffix keeps the
  // zero bytes, at which a plain literal turned into a string would end.
  const std::pair<const char*, std::string> inputs[] = {
      {"u8.md", utf8},
      {"u8bom.md", kBom + utf8},
      {"u16le.md", "\xFF\xFE#\0 \0\xE9\0\n\0\n\0\x2D\x4E \0*\0x\0*\0\n\0"s},
      {"u16be.md", "\xFE\xFF\0#\0 \0\xE9\0\n\0\n\x4E\x2D\0 \0*\0x\0*\0\n"s},
      {"u32le.md",
       "\xFF\xFE\0\0#\0\0\0 \0\0\0\xE9\0\0\0\n\0\0\0\n\0\0\0\x2D\x4E\0\0 \0\0\0*\0\0\0"
       "x\0\0\0*\0\0\0\n\0\0\0"s}};
  std::vector<std::string> arguments;
  for (const auto& [name, bytes] : inputs) {
    Input(name, bytes);
    arguments.push_back(name);
  }
  // All encodings go through one run, so what was detected for one file must not carry over to the
  // next.
  Run(arguments);
  for (const auto& [name, bytes] : inputs) {
    const std::string title = std::filesystem::path(name).stem().string();
    // The output starts with the UTF-8 mark whether or not the input had one, and the body must
    // equal that of the plain UTF-8 text.
    EXPECT_EQ(Output(title + ".html"), kBom + Page(title, std::string(DefaultCss), Body(utf8)))
        << name;
  }
}

TEST_F(PageConversion, IllFormedTextBecomesReplacementCharacters) {
  using namespace std::string_literals;
  const std::string fffd = "\xEF\xBF\xBD";
  // UTF-8: a stray continuation byte, a cut two-byte sequence, an encoded surrogate (three
  // maximal ill-formed parts), an overlong form. UTF-16: an unpaired surrogate.
  Input("bad8.md", "a\x80 b\xC3 c\xED\xA0\x80 d\xC0\xAF e\n");
  // After the little-endian mark come a, the unit D800 stored as 00 D8, z and LF. D800 needs a low
  // surrogate after it; z is none, so the unit alone becomes one replacement character and z is
  // kept.
  Input("bad16.md",
        "\xFF\xFE"
        "a\0\x00\xD8z\0\n\0"s);
  Run({"bad8.md", "bad16.md"});
  const std::string body8 =
      Body("a" + fffd + " b" + fffd + " c" + fffd + fffd + fffd + " d" + fffd + fffd + " e\n");
  // Pins the expected body to literal HTML, since Body() is the engine's own work. The stray byte
  // and the cut sequence give one replacement each, ED A0 80 gives three and C0 AF gives two.
  EXPECT_EQ(body8, "<p>a" + fffd + " b" + fffd + " c" + fffd + fffd + fffd + " d" + fffd + fffd +
                       " e</p>\n");
  EXPECT_EQ(Output("bad8.html"), kBom + Page("bad8", std::string(DefaultCss), body8));
  EXPECT_EQ(Output("bad16.html"),
            kBom + Page("bad16", std::string(DefaultCss), "<p>a" + fffd + "z</p>\n"));
}

TEST_F(PageConversion, StyleSheetOfOneSpaceIsKeptAnEmptyOneGivesTheDefault) {
  Input("page.md", "x\n");
  const std::pair<const char*, std::string> cases[] = {{"space.css", " "}, {"empty.css", ""}};
  for (const auto& [css, text] : cases) {
    WriteFile(home_.Root() / css, text);
    WriteFile(home_.SettingsFile(), "{\"CssTheme\": \"custom\", \"CustomCssPath\": \"" +
                                        (home_.Root() / css).string() + "\"}");
    ProcessResult run = Run({"page.md"});
    // The message is the same for both files; the fallback for the empty one shows only in the
    // page.
    EXPECT_NE(run.out.find("CSS:  load <- custom\n"), std::string::npos) << run.out;
    EXPECT_EQ(Output("page.html"),
              kBom + Page("page", text.empty() ? std::string(DefaultCss) : text, "<p>x</p>\n"))
        << css;
    // Without this the second round would write page_1.html, and the check would read the first
    // round's page again.
    std::filesystem::remove(Folder() / "page.html");
  }
}

TEST_F(PageConversion, ThemeIsEmbeddedWithItsOwnLineEnds) {
  Input("page.md", "x\n");
  WriteFile(home_.SettingsFile(), "{\"CssTheme\": \"light\"}");
  Run({"page.md"});
  const std::string page = Output("page.html");
  // The style line ends in the template's CR LF and the theme starts directly after it with a
  // comment.
  EXPECT_NE(page.find("    <style>\r\n/* "), std::string::npos);
  // The closing brace stands between two LF of the theme itself, followed by the CR LF the
  // template adds. Line ends converted to CR LF would break this match.
  EXPECT_NE(page.find("\n}\n\r\n    </style>\r\n"), std::string::npos);
}

// A page the disk has no room for leaves neither a partial page nor a temporary file, and the
// run goes on.
TEST_F(PageConversion, WriteThatFailsMidwayLeavesNothing) {
  Input("small.md", "x\n");
  Run({"small.md"});  // the first run copies the documents in, which the limit would stop
  // Frees the name, so that small.html in the listing below can only come from the second run,
  // written after the failure of big.md.
  std::filesystem::remove(Folder() / "small.html");
  std::string big;
  // Adds up to 548,890 bytes of Markdown, more than twice the 262,144 bytes allowed below, so the
  // page cannot fit even before its tags are counted.
  for (int i = 0; i < 20000; ++i) big += "Line " + std::to_string(i) + " of a long page.\n\n";
  Input("big.md", big);
  RunOptions options;
  options.fileSizeLimit = 256 * 1024;
  ProcessResult run = Run({"big.md", "small.md"}, options);
  EXPECT_EQ(Names(), (std::vector<std::string>{"big.md", "small.html", "small.md"}));
  EXPECT_TRUE(run.err.starts_with(
      "! Error The file has wrong format: " + (Folder() / "big.md").string() + " - "))
      << run.err;
  EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
  // Both files count as processed, but only the one whose page was written counts as extracted.
  EXPECT_NE(run.out.find("Processed files are n. 2\nExtracted files are n. 1\n"),
            std::string::npos);
}

TEST_F(PageConversion, PagesGetTheModeOfAnyNewFile) {
  Input("a.md", "x\n");
  for (mode_t mask : {mode_t{022}, mode_t{027}, mode_t{0}}) {
    RunOptions options;
    options.umask = mask;
    Run({"a.md"}, options);
    struct stat status {};
    ASSERT_EQ(stat((Folder() / "a.html").c_str(), &status), 0);
    // A new file gets 0666 without the bits of the mask: 022 gives 0644, 027 gives 0640 and 0
    // gives 0666. Comparing under 07777 also requires the set-id and sticky bits to be clear.
    EXPECT_EQ(status.st_mode & 07777, 0666 & ~mask) << std::oct << mask;
    // Otherwise the next round would write a_1.html and stat would see the mode of the old page.
    std::filesystem::remove(Folder() / "a.html");
  }
}

// A folder does not take a name in the search, but the page is never put in its place.
TEST_F(PageConversion, NameTakenByAFolderGoesToTheNextFreeOne) {
  Input("notes.md", "x\n");
  // The name search does not count a folder, so it offers notes.html and the conversion itself has
  // to move on. Number 1 is held by a real file, which leaves notes_2.html.
  std::filesystem::create_directories(Folder() / "notes.html");
  Input("notes_1.html", "mine");
  ProcessResult run = Run({"notes.md"});
  EXPECT_EQ(LoopLines(run)[1], " - HTML generated: notes_2.html");
  // Still empty, so the page was not moved into the folder either.
  EXPECT_TRUE(std::filesystem::is_empty(Folder() / "notes.html"));
  EXPECT_EQ(Output("notes_1.html"), "mine");
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"notes.html", "notes.md", "notes_1.html", "notes_2.html"}));
}

TEST_F(PageConversion, NoFreeNameIsReportedAndNothingIsWritten) {
  Input("n.md", "x\n");
  Input("n.html", "0");
  // Together with n.html these hold all the names the search tries, up to its last number.
  for (int n = 1; n <= 9999; ++n) Input("n_" + std::to_string(n) + ".html", std::to_string(n));
  Input("other.md", "y\n");
  ProcessResult run = Run({"n.md", "other.md"});
  EXPECT_EQ(run.err, "! Error The file has wrong format: " + (Folder() / "n.md").string() +
                         " - no free name for the page: n.html and n_1.html to n_9999.html are "
                         "all taken\n");
  EXPECT_NE(run.out.find("Processed files are n. 2\nExtracted files are n. 1\n"),
            std::string::npos);
  EXPECT_EQ(Output("n.html"), "0");
  EXPECT_EQ(Output("n_9999.html"), "9999");
  // The 10,000 taken pages plus n.md, other.md and other.html make 10,003 entries. A leftover
  // temporary file would raise the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()),
                          std::filesystem::directory_iterator()),
            10000 + 3);
}

TEST_F(PageConversion, EveryExtensionReachesThePage) {
  const std::string markdown =
      ReadFile(std::filesystem::path(PELVAR_TEST_DATA_DIR) / "pages" / "every-extension.md");
  Input("every.md", markdown);
  Run({"every.md"});
  // Checked in two steps: the written page must equal this rendering, and the fragments are then
  // looked up in the rendering, so finding one there means it is in the page too.
  const std::string body = Body(markdown);
  EXPECT_EQ(Output("every.html"), kBom + Page("every", std::string(DefaultCss), body));
  // The family appears just in the failure message, to tell which extension is missing. The
  // fragment may stand anywhere in the body, so neither its place nor how often it occurs is
  // checked.
  struct Mark {
    const char* family;
    const char* html;
  };
  const Mark marks[] = {
      {"alerts", "<div class=\"markdown-alert markdown-alert-warning\">"},
      {"abbreviations", "<abbr title=\"HyperText Markup Language\">HTML</abbr>"},
      {"autoidentifiers", "<h2 id=\"heading-identifiers\">"},
      {"autoidentifiers", "<a href=\"#heading-identifiers\">the heading above</a>"},
      {"citations", "<cite>Cited Work</cite>"},
      {"customcontainers", "<div class=\"tip\">"},
      {"definitionlists", "<dt>Term</dt>"},
      {"emphasisextras", "<del>strike</del>"},
      {"emphasisextras", "H<sub>2</sub>O"},
      {"emphasisextras", "x<sup>2</sup>"},
      {"emphasisextras", "<ins>inserted</ins>"},
      {"emphasisextras", "<mark>marked</mark>"},
      {"figures", "<figcaption>A figure's caption</figcaption>"},
      {"footers", "<footer>A footer line.</footer>"},
      {"footnotes", "<div class=\"footnotes\">"},
      {"gridtables", "<col style=\"width:50%\" />"},
      {"footnotes", "<a id=\"fnref:1\" href=\"#fn:1\" class=\"footnote-ref\"><sup>1</sup></a>"},
      {"mathematics", "<span class=\"math\">"},
      {"mathematics", "<div class=\"math\">"},
      {"medialinks", "<source type=\"video/mp4\" src=\"clip.mp4\"></source></video>"},
      {"pipetables", "<td style=\"text-align: right;\">1</td>"},
      {"listextras", "<ol type=\"a\">"},
      {"tasklists", "<ul class=\"contains-task-list\">"},
      {"diagrams", "<pre class=\"mermaid\">"},
      {"autolinks", "<a href=\"https://example.org/docs\">https://example.org/docs</a>"},
      {"attributes", "<h1 id=\"top\" class=\"page-title\">"},
  };
  for (const Mark& mark : marks) {
    EXPECT_NE(body.find(mark.html), std::string::npos) << mark.family << ": " << mark.html;
  }
}

}  // namespace
}  // namespace pelvar::Testing
