// The files compiled into the converter and the operations that read them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MyInit.h"
#include "app/MyLog.h"
#include "app/platform/EmbeddedFiles.h"
#include "tests/app/AppStateGuard.h"

namespace pelvar::Testing {
namespace {

using MyInit::CopyResourceStreamToFileIfNeeded;
using MyInit::DarkCssResource;
using MyInit::GetEmbeddedCss;
using MyInit::InitEmbeddedFiles;
using MyInit::LeggimiPath;
using MyInit::LicensePath;
using MyInit::LicenzaPath;
using MyInit::ReadmePath;

// The build supplies the data folder as a string literal, which the compiler joins to the rest.
// The resource folder must therefore be there when the tests run, not only when they are compiled.
const std::filesystem::path kResources = PELVAR_TEST_DATA_DIR "/../../app/resources";

// A missing file gives the text "<missing>" instead of reading an empty optional, so a comparison
// with real content fails with a readable message.
std::string Embedded(const char* name) {
  std::optional<std::string_view> bytes = Platform::FindEmbeddedFile(name);
  return bytes ? std::string(*bytes) : "<missing>";
}

TEST(MyInitEmbedded, EveryResourceFileIsCompiledInUnderTheProgramsName) {
  std::vector<std::string> names;
  for (const Platform::EmbeddedFile& file : Platform::EmbeddedFiles()) names.push_back(file.name);
  // The order counts as well: the names are in byte order, where capitals come before small
  // letters, so "LEGGIMI" and "README" precede "dark". A new resource needs its name added here.
  EXPECT_EQ(names, (std::vector<std::string>{"pelvar.LEGGIMI.html", "pelvar.README.html",
                                             "pelvar.dark.css", "pelvar.license.txt",
                                             "pelvar.licenza.txt", "pelvar.light.css"}));
  // Checks the other direction: a file that lies in the folder but was not compiled in yields
  // "<missing>" and fails, as does one whose bytes differ.
  for (const auto& entry : std::filesystem::directory_iterator(kResources)) {
    const std::string name = "pelvar." + entry.path().filename().string();
    EXPECT_EQ(Embedded(name.c_str()), ReadFile(entry.path())) << name;
  }
  // Lookup needs the full name, with the "pelvar." prefix and the exact letter case.
  EXPECT_FALSE(Platform::FindEmbeddedFile("light.css"));
  EXPECT_FALSE(Platform::FindEmbeddedFile("pelvar.LIGHT.css"));
}

// Two comment lines, then rules of one declaration a line, indented by four spaces, separated
// by blank lines, some after a section comment; ASCII with LF line ends.
void ExpectThemeLayout(const std::string& css, const std::string& theme) {
  for (char c : css) {
    // Without the cast, bytes from 128 up would be negative where char is signed and would pass
    // the test.
    ASSERT_TRUE(static_cast<unsigned char>(c) < 128 && c != '\r') << "ASCII with LF line ends";
  }
  ASSERT_TRUE(css.ends_with("}\n"));
  std::vector<std::string> lines = Testing::Lines(css);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[0].starts_with("/* ") && lines[0].ends_with(" */")) << lines[0];
  EXPECT_NE(lines[0].find(theme), std::string::npos) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("/* ") && lines[1].ends_with(" */")) << lines[1];
  EXPECT_EQ(lines[2], "");
  std::vector<std::string> selectors;
  // The loop is in one of two states. Outside a rule, "h1 {" adds the selector "h1" and enters the
  // rule; inside, each line must be a declaration until "}" leaves it. A nested block such as a
  // media query does not fit, because its inner "h1 {" line does not end in ";".
  bool inRule = false;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (inRule) {
      if (line == "}") {
        inRule = false;
        // The end of the list is tested first, so the line after the last rule is never read.
        EXPECT_TRUE(i + 1 == lines.size() || lines[i + 1].empty()) << "blank line after rule";
      } else {
        // Reading line[4] is valid because it is checked last: four leading spaces and a final ";"
        // mean at least five characters. The check itself rejects deeper indentation.
        EXPECT_TRUE(line.starts_with("    ") && line.ends_with(";") && line[4] != ' ') << line;
      }
    } else if (line.starts_with("/* ")) {
      EXPECT_TRUE(line.ends_with(" */")) << line;
    } else if (!line.empty()) {
      // Also protects the next line, where size() - 2 would wrap round for a line shorter than two
      // characters.
      ASSERT_TRUE(line.ends_with(" {")) << line;
      selectors.push_back(line.substr(0, line.size() - 2));
      inRule = true;
    }
  }
  EXPECT_FALSE(inRule);
  // Both themes must have these selectors in this order. Order matters in CSS: between rules of
  // equal weight, such as "a:hover" and "a:visited", the later one wins.
  EXPECT_EQ(selectors, (std::vector<std::string>{"body",
                                                 "h1, h2, h3, h4, h5, h6",
                                                 "h1",
                                                 "h2",
                                                 "h3",
                                                 "h4",
                                                 "h5",
                                                 "h6",
                                                 "p",
                                                 "code",
                                                 "pre",
                                                 "pre code",
                                                 "blockquote",
                                                 "ul, ol",
                                                 "li",
                                                 "ul.contains-task-list",
                                                 "ul.contains-task-list li",
                                                 "table",
                                                 "table th, table td",
                                                 "table th",
                                                 "table tr:nth-child(even)",
                                                 "table tr:hover",
                                                 "img",
                                                 "a",
                                                 "a:hover",
                                                 "a:visited",
                                                 "hr",
                                                 "strong",
                                                 "em",
                                                 "del",
                                                 "mark",
                                                 "::-webkit-scrollbar",
                                                 "::-webkit-scrollbar-track",
                                                 "::-webkit-scrollbar-thumb",
                                                 "::-webkit-scrollbar-thumb:hover"}));
}

TEST(MyInitEmbedded, ThemesHaveTheirLayout) {
  const std::string light = Embedded("pelvar.light.css");
  const std::string dark = Embedded("pelvar.dark.css");
  // A failed ASSERT inside the helper returns from the helper only, so the dark theme is still
  // checked when the light one fails.
  ExpectThemeLayout(light, "Light");
  ExpectThemeLayout(dark, "Dark");
  // Exact byte counts: an edit that changes a theme's length needs a new number here.
  EXPECT_EQ(light.size(), 3146u);
  EXPECT_EQ(dark.size(), 3303u);
  EXPECT_NE(light.find("body {\n    font-family:"), std::string::npos);
  // Including the closing brace makes this the last declaration of its rule. The dark theme has
  // "color-scheme" after the background, so that its rule ends differently.
  EXPECT_NE(light.find("    background-color: #ffffff;\n}"), std::string::npos);
  EXPECT_NE(dark.find("    background-color: #0d1117;\n    color-scheme: dark;\n}"),
            std::string::npos);
}

// A page as the converter writes it, with the dark theme in its head.
void ExpectReadMePage(const std::string& page, const std::string& title) {
  // The page is compared with the dark theme as compiled in, so a change to that theme also
  // requires new README and LEGGIMI pages. The page's own lines end in CRLF, the theme's in LF,
  // and the file starts with a UTF-8 byte order mark.
  const std::string head =
      "\xEF\xBB\xBF<!DOCTYPE html>\r\n<html lang=\"it\">\r\n<head>\r\n"
      "    <meta charset=\"UTF-8\">\r\n"
      "    <meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1.0\">\r\n"
      "    <title>" +
      title + "</title>\r\n    <style>\r\n" + Embedded("pelvar.dark.css") +
      "\r\n    </style>\r\n</head>\r\n<body>\r\n";
  EXPECT_TRUE(page.starts_with(head)) << title;
  EXPECT_TRUE(page.ends_with("\n\r\n</body>\r\n</html>\r\n")) << title;
  const std::string body = page.substr(head.size());
  EXPECT_TRUE(body.starts_with("<h1 id=\"pelvar\">pelvar</h1>\n")) << body.substr(0, 40);
  // The first carriage return after the head must be the one that opens the closing tags. These
  // are 2 + 7 + 2 + 7 + 2 = 20 bytes long, so it is expected at size() - 20.
  EXPECT_EQ(body.find('\r'), body.size() - std::string("\r\n</body>\r\n</html>\r\n").size())
      << "the body's own lines end in LF";
}

TEST(MyInitEmbedded, ReadMePagesAreCompletePagesWithTheDarkTheme) {
  ExpectReadMePage(Embedded("pelvar.README.html"), "README");
  ExpectReadMePage(Embedded("pelvar.LEGGIMI.html"), "LEGGIMI");
  EXPECT_NE(Embedded("pelvar.LEGGIMI.html").find("\xC3\xA8"), std::string::npos) << "UTF-8 è";
}

TEST(MyInitEmbedded, LicencesAreLatin1WithCrLf) {
  for (const char* name : {"pelvar.license.txt", "pelvar.licenza.txt"}) {
    const std::string text = Embedded(name);
    // Stops the 9 characters of "<missing>" from going through the loop, which would find no line
    // ends to object to.
    ASSERT_GT(text.size(), 1000u) << name;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Both directions are checked, since either alone would let a stray character through: a
      // line feed needs a carriage return before it, and a carriage return needs a line feed after
      // it.
      if (text[i] == '\n') {
        ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << name << " at " << i;
      }
      if (text[i] == '\r') {
        ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << name << " at " << i;
      }
    }
    EXPECT_TRUE(text.ends_with("\r\n")) << name;
  }
  const std::string italian = Embedded("pelvar.licenza.txt");
  EXPECT_NE(italian.find("\xE8"), std::string::npos) << "a Latin-1 è";
  // In UTF-8 the same letter is the pair C3 A8, so a converted file would contain C3.
  EXPECT_EQ(italian.find("\xC3"), std::string::npos) << "no UTF-8";
}

TEST(MyInitCss, ThemesAreReadByTheirLowerCasedName) {
  AppStateGuard state;
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetEmbeddedCss("Light"), Embedded("pelvar.light.css"));
  EXPECT_EQ(GetEmbeddedCss("dark"), Embedded("pelvar.dark.css"));
  // Names that are not themes, including one with the file extension, give nothing and print
  // nothing. The message for a found theme keeps the caller's spelling, "Light", although the
  // lookup uses "light".
  EXPECT_EQ(GetEmbeddedCss("default"), std::nullopt);
  EXPECT_EQ(GetEmbeddedCss("light.css"), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loaded CSS: Light\nLoaded CSS: dark\n");
}

// Turkish rules turn a capital "I" into a dotless "ı", so "LIGHT" becomes "lıght" and matches no
// theme. Lower-casing thus follows the current locale.
TEST(MyInitCss, TurkishCasingDoesNotFindTheLightTheme) {
  AppStateGuard state;
  ScopedVariable culture("LC_ALL", "tr_TR.UTF-8");
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetEmbeddedCss("LIGHT"), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(MyInitCss, AMissingResourceIsReported) {
  AppStateGuard state;
  // The theme name stays valid while its resource name leads nowhere. Unlike an unknown theme,
  // this is reported as an error.
  DarkCssResource = "other.dark.css";
  testing::internal::CaptureStderr();
  EXPECT_EQ(GetEmbeddedCss("dark"), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "! Error Error reading CSS: other.dark.css\n");
}

TEST(MyInitDocuments, MissingOnesAreCopiedAndExistingOnesKept) {
  AppStateGuard state;
  MyLog::InitLog();
  // Must be written before InitEmbeddedFiles(), which leaves an existing document alone whatever
  // it contains.
  WriteFile(LicensePath, "my own notes");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(InitEmbeddedFiles());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ReadFile(ReadmePath), Embedded("pelvar.README.html"));
  EXPECT_EQ(ReadFile(LeggimiPath), Embedded("pelvar.LEGGIMI.html"));
  EXPECT_EQ(ReadFile(LicenzaPath), Embedded("pelvar.licenza.txt"));
  EXPECT_EQ(ReadFile(LicensePath), "my own notes");
  std::vector<std::string> log = Testing::Lines(ReadFile(state.Home().LogFile()));
  // Three lines for four documents: each copy is logged, and the kept licence is not. The first
  // line is for the README and the last for the Italian licence.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_TRUE(log[0].ends_with("|ERROR|pelvar.MyLog|OK copy " + ReadmePath)) << log[0];
  EXPECT_TRUE(log[2].ends_with("|ERROR|pelvar.MyLog|OK copy " + LicenzaPath)) << log[2];
}

TEST(MyInitDocuments, CopyAnswers) {
  AppStateGuard state;
  MyLog::InitLog();
  const std::string target = (state.Home().AppDir() / "copy.html").string();
  // A name that is not compiled in answers true and creates no file, so true alone does not prove
  // that the target exists.
  EXPECT_TRUE(CopyResourceStreamToFileIfNeeded(target, "pelvar.no-such-file"));
  EXPECT_FALSE(std::filesystem::exists(target));
  // The folder "absent" is never created, so the target cannot be opened for writing.
  const std::string unwritable = (state.Home().Root() / "absent" / "copy.html").string();
  EXPECT_FALSE(CopyResourceStreamToFileIfNeeded(unwritable, "pelvar.README.html"));
  // Works only because the first call left nothing at this path. A folder in the target's place
  // does not count as an existing copy, so the answer is false.
  std::filesystem::create_directories(target);  // a folder is not a file
  EXPECT_FALSE(CopyResourceStreamToFileIfNeeded(target, "pelvar.README.html"));
  const std::string log = ReadFile(state.Home().LogFile());
  const std::string inaccessible =
      "|ERROR|pelvar.MyLog|The file is corrupted, not accessible or of wrong format: ";
  EXPECT_NE(log.find(inaccessible + target + "\n"), std::string::npos) << log;
  // The error's description follows on a log line of its own, after the date.
  const std::size_t unwritableAt = log.find(inaccessible + unwritable + "\n");
  ASSERT_NE(unwritableAt, std::string::npos) << log;
  // The text is cut at the message, so after[0] is the rest of that line and after[1] the log line
  // that follows it.
  const std::vector<std::string> after = Testing::Lines(log.substr(unwritableAt));
  ASSERT_GE(after.size(), 2u) << log;
  // The position found must equal the length of the date, 10 + 1 + 8 + 1 + 4 = 24 characters, so
  // nothing else may stand before the level. If the text is missing, find() returns npos and the
  // comparison fails too.
  EXPECT_EQ(after[1].find("|ERROR|pelvar.MyLog|std::filesystem::filesystem_error: filesystem "
                          "error: cannot create"),
            std::string("yyyy-MM-dd HH:mm:ss.ffff").size())
      << log;
}

}  // namespace
}  // namespace pelvar::Testing
