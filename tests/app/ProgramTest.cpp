// The converter's start-up, run as a child process.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "PelvarProcess.h"
#include "app/BuildInfo.h"

namespace pelvar::Testing {
namespace {

const std::string kStars(86, '*');
const std::string kNoArgumentsEnglish =
    "No arguments or file to process. Use --help or -h to get help";
const std::string kNoArgumentsItalian =
    "Nessun argomento o file da esaminare. Scrivere--help or -h per avere aiuto.";
const std::string kBannerEnglish = "*** Converts Markdown files into self-contained HTML pages";
const std::string kBannerItalian = "*** Converte file Markdown in pagine HTML autonome";
const std::string kDefaultSettings =
    "{\r\n  \"Silent\": 0,\r\n  \"CssTheme\": \"default\",\r\n  \"CustomCssPath\": \"\"\r\n}\r\n";

// The title rows come first; the start-up ends with an empty line before the argument check.
void ExpectTitle(const std::vector<std::string>& lines, const std::string& banner) {
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], kStars);
  EXPECT_EQ(lines[1], std::string("*** pelvar - ") + BuildInfo::Version);
  EXPECT_EQ(lines[2], banner);
  EXPECT_EQ(lines[3], kStars);
}

TEST(ProgramStart, NoArgumentsShowsTitleAndEndsWithError) {
  TempHome home;
  ProcessResult run = RunPelvar(home, {});
  ASSERT_FALSE(run.timedOut);
  std::vector<std::string> lines = Lines(run.out);
  ExpectTitle(lines, kBannerEnglish);
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(run.err, "! Error " + kNoArgumentsEnglish + "\n");
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), '.'), 3) << "four version components";
}

TEST(ProgramStart, ArgumentsThatMatchNoFileEndNormally) {
  TempHome home;
  RunOptions options;
  options.workingDirectory = home.Root();
  ProcessResult run = RunPelvar(home, {"no-such-file-*.md"}, options);
  ASSERT_FALSE(run.timedOut);
  std::vector<std::string> lines = Lines(run.out);
  ExpectTitle(lines, kBannerEnglish);
  EXPECT_EQ(lines.back(), kNoArgumentsEnglish);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
}

struct LanguageCase {
  const char* name;
  Environment environment;
  bool italian;
};

void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.name; }

class ProgramLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(ProgramLanguage, MessagesFollowTheInstalledLanguage) {
  TempHome home;
  RunOptions options;
  options.environment = GetParam().environment;
  ProcessResult run = RunPelvar(home, {}, options);
  const bool italian = GetParam().italian;
  ExpectTitle(Lines(run.out), italian ? kBannerItalian : kBannerEnglish);
  EXPECT_EQ(run.err, italian ? "! Errore " + kNoArgumentsItalian + "\n"
                             : "! Error " + kNoArgumentsEnglish + "\n");
  EXPECT_EQ(run.exitCode, 255);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ProgramLanguage,
    testing::Values(
        LanguageCase{"Unset", {}, false},
        LanguageCase{"LangItalian", {{"LANG", "it_IT.UTF-8"}}, true},
        LanguageCase{"LangEnglish", {{"LANG", "en_GB.UTF-8"}}, false},
        LanguageCase{"LangC", {{"LANG", "C.UTF-8"}}, false},
        LanguageCase{"LcAllWins", {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "it_IT.UTF-8"}}, false},
        LanguageCase{"LcAllItalian", {{"LC_ALL", "it_CH"}, {"LANG", "en_US"}}, true},
        LanguageCase{"MessagesBeforeLang", {{"LC_MESSAGES", "it_IT"}, {"LANG", "en_US"}}, true},
        LanguageCase{"MessagesEnglish", {{"LC_MESSAGES", "en_US"}, {"LANG", "it_IT"}}, false},
        LanguageCase{"CtypeIsNotTheLanguage", {{"LC_CTYPE", "it_IT"}}, false},
        LanguageCase{"EmptyLcAllIsUnset", {{"LC_ALL", ""}, {"LANG", "it_IT.UTF-8"}}, true}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

TEST(ProgramSettings, DefaultSettingsFileIsWrittenByteForByte) {
  TempHome home;
  RunPelvar(home, {});
  std::string settings = ReadFile(home.SettingsFile());
  EXPECT_EQ(settings, kDefaultSettings);
  EXPECT_EQ(settings.size(), 71u);
}

TEST(ProgramSettings, ExistingSettingsFileIsLeftAsItIs) {
  TempHome home;
  const std::string mine = "{\n\"CssTheme\": \"dark\" }";
  WriteFile(home.SettingsFile(), mine);
  ProcessResult run = RunPelvar(home, {});
  EXPECT_EQ(ReadFile(home.SettingsFile()), mine);
  EXPECT_EQ(run.err, "! Error " + kNoArgumentsEnglish + "\n");
}

TEST(ProgramSettings, SilentModeWritesNothingToTheConsoleAndEverythingToTheLog) {
  TempHome home;
  WriteFile(home.SettingsFile(), "{ \"Silent\": 1 }");
  ProcessResult run = RunPelvar(home, {});
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 255);
  std::string log = ReadFile(home.LogFile());
  EXPECT_NE(log.find("|INFO|pelvar.MyLog|" + kStars + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("|INFO|pelvar.MyLog|" + kBannerEnglish + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("|ERROR|pelvar.MyLog|" + kNoArgumentsEnglish + "\n"), std::string::npos)
      << log;
}

struct BrokenSettingsCase {
  const char* name;
  void (*make)(const TempHome&);
};

void PrintTo(const BrokenSettingsCase& c, std::ostream* out) { *out << c.name; }

class ProgramBrokenSettings : public testing::TestWithParam<BrokenSettingsCase> {};

// The user's file is reported and kept; the run goes on with the defaults (not silent).
TEST_P(ProgramBrokenSettings, AreReportedAndLeftAlone) {
  TempHome home;
  GetParam().make(home);
  const bool isFile = std::filesystem::is_regular_file(home.SettingsFile());
  const std::string before = isFile ? ReadFile(home.SettingsFile()) : "";
  ProcessResult run = RunPelvar(home, {});
  ASSERT_FALSE(run.timedOut);
  ExpectTitle(Lines(run.out), kBannerEnglish);
  std::vector<std::string> errors = Lines(run.err);
  ASSERT_GE(errors.size(), 2u) << run.err;
  EXPECT_EQ(errors.front(), "! Error The file is corrupted, not accessible or of wrong format: " +
                                home.SettingsFile().string());
  EXPECT_EQ(errors.back(), "! Error " + kNoArgumentsEnglish);
  EXPECT_EQ(run.exitCode, 255);
  if (isFile) {
    EXPECT_EQ(ReadFile(home.SettingsFile()), before);
  }
  EXPECT_NE(ReadFile(home.LogFile()).find("|ERROR|pelvar.MyLog|The file is corrupted"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProgramBrokenSettings,
    testing::Values(BrokenSettingsCase{"NotJson",
                                       [](const TempHome& home) {
                                         WriteFile(home.SettingsFile(),
                                                   "{\r\n  \"Silent\": 1,,\r\n}\r\n");
                                       }},
                    BrokenSettingsCase{
                        "Empty", [](const TempHome& home) { WriteFile(home.SettingsFile(), ""); }},
                    BrokenSettingsCase{
                        "NotAnObject",
                        [](const TempHome& home) { WriteFile(home.SettingsFile(), "[1]"); }},
                    BrokenSettingsCase{"Unreadable",
                                       [](const TempHome& home) {
                                         std::filesystem::create_directories(home.SettingsFile());
                                       }}),
    [](const testing::TestParamInfo<BrokenSettingsCase>& info) { return info.param.name; });

TEST(ProgramFolder, ThatCannotBeCreatedIsReportedAndTheRunGoesOn) {
  TempHome home;
  // A regular file where a parent folder should be.
  WriteFile(home.Root() / "blocker", "x");
  const std::filesystem::path documents = home.Root() / "blocker" / "Documents";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"no-such-file-*.md"}}) {
    RunOptions options;
    options.environment = {{"XDG_DOCUMENTS_DIR", documents.string()}};
    options.workingDirectory = home.Root();
    options.timeout = std::chrono::seconds(20);
    ProcessResult run = RunPelvar(home, arguments, options);
    ASSERT_FALSE(run.timedOut) << "waited for input that is not a terminal";
    const std::string expected =
        "! Error Unable to start program, unable to create the main dir: " +
        (documents / "pelvar").string() + "\n";
    EXPECT_EQ(run.err.substr(0, expected.size()), expected);
    ExpectTitle(Lines(run.out), kBannerEnglish);
    EXPECT_EQ(run.exitCode, arguments.empty() ? 255 : 0);
  }
  // No folder, settings file or log appeared anywhere in the home (the test's own stand-in for
  // the desktop's opener aside).
  std::vector<std::string> created;
  for (auto it = std::filesystem::recursive_directory_iterator(home.Root());
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    if (it->path() == home.OpenerFolder()) {
      it.disable_recursion_pending();
      continue;
    }
    created.push_back(it->path().filename().string());
  }
  EXPECT_EQ(created, std::vector<std::string>{"blocker"});
}

// "yyyy-MM-dd HH:mm:ss.ffff|LEVEL|pelvar.MyLog|message"
bool HasLogLayout(const std::string& line, const std::string& level) {
  const std::string stamp = "dddd-dd-dd dd:dd:dd.dddd";
  if (line.size() < stamp.size()) return false;
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const bool digit = line[i] >= '0' && line[i] <= '9';
    if (stamp[i] == 'd' ? !digit : line[i] != stamp[i]) return false;
  }
  const std::string fields = "|" + level + "|pelvar.MyLog|";
  return line.compare(stamp.size(), fields.size(), fields) == 0;
}

// The first run copies the four documents (logged at Error level, though nothing failed).
TEST(ProgramLog, LinesHaveTheLayout) {
  TempHome home;
  RunPelvar(home, {});
  std::vector<std::string> lines = Lines(ReadFile(home.LogFile()));
  ASSERT_GE(lines.size(), 10u);
  const char* documents[] = {"README.html", "LEGGIMI.html", "license.txt", "licenza.txt"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(HasLogLayout(lines[i], "ERROR")) << lines[i];
    EXPECT_TRUE(lines[i].ends_with("|OK copy " + (home.AppDir() / documents[i]).string()))
        << lines[i];
  }
  for (std::size_t i = 4; i + 1 < lines.size(); ++i) {
    EXPECT_TRUE(HasLogLayout(lines[i], "INFO")) << lines[i];
  }
  EXPECT_TRUE(HasLogLayout(lines.back(), "ERROR")) << lines.back();
  EXPECT_TRUE(
      lines[5].ends_with("|INFO|pelvar.MyLog|*** pelvar - " + std::string(BuildInfo::Version)))
      << lines[5];
  EXPECT_TRUE(lines[8].ends_with("|INFO|pelvar.MyLog|")) << lines[8];
  EXPECT_TRUE(lines.back().ends_with("|ERROR|pelvar.MyLog|" + kNoArgumentsEnglish)) << lines.back();
}

// The second run finds the documents in place and copies nothing.
TEST(ProgramLog, RunsAppendToTheSameFile) {
  TempHome home;
  RunPelvar(home, {});
  const std::size_t first = Lines(ReadFile(home.LogFile())).size();
  RunPelvar(home, {});
  EXPECT_EQ(Lines(ReadFile(home.LogFile())).size(), 2 * first - 4);
}

const std::string kSearching = "Searching CSS files in: embedded resources/filesystem\n";

// What the run then prints for the one file "a.md".
const std::string kConvertA =
    "1/1 - Processing file a.md\n - HTML generated: a.html\n"
    "Processed files are n. 1\nExtracted files are n. 1\n";

struct CssRunCase {
  const char* name;
  const char* settings;
  std::vector<std::string> arguments;
  std::string out;
  std::string err;
};

void PrintTo(const CssRunCase& c, std::ostream* out) { *out << c.name; }

class ProgramCss : public testing::TestWithParam<CssRunCase> {};

// Once files are found, the run's style sheet is chosen and named.
TEST_P(ProgramCss, IsChosenOnceFilesAreFound) {
  TempHome home;
  WriteFile(home.SettingsFile(), GetParam().settings);
  WriteFile(home.Root() / "a.md", "# A\n");
  RunOptions options;
  options.workingDirectory = home.Root();
  ProcessResult run = RunPelvar(home, GetParam().arguments, options);
  std::string out = GetParam().out;
  // The file is named with its folder.
  const std::string relative = "Processing file a.md";
  if (std::size_t at = out.find(relative); at != std::string::npos) {
    out.replace(at, relative.size(), "Processing file " + (home.Root() / "a.md").string());
  }
  EXPECT_EQ(AfterGreeting(run.out), out);
  EXPECT_EQ(run.err, GetParam().err);
  EXPECT_EQ(run.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Themes, ProgramCss,
    testing::Values(
        CssRunCase{"Default",
                   "{}",
                   {"a.md"},
                   kSearching + "Using default embedded CSS\nCSS: (default embedded)\n" + kConvertA,
                   ""},
        // The theme is compared lower-cased and shown as saved.
        CssRunCase{"LightAsSaved",
                   R"({"CssTheme": "Light"})",
                   {"a.md"},
                   kSearching + "Using CSS:  light.css\nLoaded CSS: light\nCSS:  load <- Light\n" +
                       kConvertA,
                   ""},
        CssRunCase{"DarkBySwitch",
                   "{}",
                   {"-d", "a.md"},
                   "CSS Theme => Dark\n" + kSearching +
                       "Using CSS:  dark.css\nLoaded CSS: dark\nCSS:  load <- dark\n" + kConvertA,
                   ""},
        CssRunCase{"CustomWithoutPath",
                   R"({"CssTheme": "custom"})",
                   {"a.md"},
                   kSearching +
                       "Checking CSS: \nUsing default embedded CSS\nCSS: (default embedded)\n" +
                       kConvertA,
                   "! Error Custom CSS path is invalid or empty: \n"},
        CssRunCase{
            "NoFileNoChoice", R"({"CssTheme": "dark"})", {"b.md"}, kNoArgumentsEnglish + "\n", ""}),
    [](const testing::TestParamInfo<CssRunCase>& info) { return info.param.name; });

TEST(ProgramPatterns, EnvironmentVariablesAndWildcardsNameTheFiles) {
  TempHome home;
  WriteFile(home.Root() / "notes" / "One.MD", "one\n");
  RunOptions options;
  options.workingDirectory = home.Root();
  options.environment = {{"NOTES", (home.Root() / "notes").string()}};
  // The file as the pattern named it, and the page it got (the second run finds the first's).
  const auto found = [](const std::string& file, const std::string& page) {
    return kSearching + "Using default embedded CSS\nCSS: (default embedded)\n" +
           "1/1 - Processing file " + file + "\n - HTML generated: " + page +
           "\nProcessed files are n. 1\nExtracted files are n. 1\n";
  };
  const std::string none = kNoArgumentsEnglish + "\n";
  const std::pair<const char*, std::string> cases[] = {
      {"%NOTES%/*.md", found((home.Root() / "notes" / "One.MD").string(), "One.html")},
      {"notes/o?e.md", found("notes/One.MD", "One_1.html")},
      {"%NOTES%/*.txt", none},
      {"%NOPE%/*.md", none},
      {"notes/missing/*", none},
      {"*.md", none},
  };
  for (const auto& [pattern, out] : cases) {
    ProcessResult run = RunPelvar(home, {pattern}, options);
    EXPECT_EQ(AfterGreeting(run.out), out) << pattern;
    EXPECT_EQ(run.err, "") << pattern;
    EXPECT_EQ(run.exitCode, 0) << pattern;
  }
}

// The conversion loop: each file's line begins with its place in the run, a failed file does
// not end the run, and the totals close it.
TEST(ProgramConversion, EveryFileIsTriedAndCounted) {
  TempHome home;
  WriteFile(home.Root() / "a.md", "# A\n");
  WriteFile(home.Root() / "c.md", "c\n");
  // A file that opens but cannot be read (the tests may run as root, who reads any mode).
  std::filesystem::create_symlink("/proc/self/mem", home.Root() / "b.md");
  RunOptions options;
  options.workingDirectory = home.Root();
  ProcessResult run = RunPelvar(home, {"?.md"}, options);
  const std::string a = (home.Root() / "a.md").string(), b = (home.Root() / "b.md").string(),
                    c = (home.Root() / "c.md").string();
  EXPECT_EQ(AfterGreeting(run.out), kSearching +
                                        "Using default embedded CSS\n"
                                        "CSS: (default embedded)\n"
                                        "1/3 - Processing file " +
                                        a +
                                        "\n"
                                        " - HTML generated: a.html\n"
                                        "2/3 - Processing file " +
                                        b +
                                        "\n"
                                        "3/3 - Processing file " +
                                        c +
                                        "\n"
                                        " - HTML generated: c.html\n"
                                        "Processed files are n. 3\n"
                                        "Extracted files are n. 2\n");
  EXPECT_TRUE(run.err.starts_with("! Error The file has wrong format: " + b + " - ")) << run.err;
  EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(home.Root() / "a.html"));
  EXPECT_FALSE(std::filesystem::exists(home.Root() / "b.html"));
  EXPECT_TRUE(std::filesystem::exists(home.Root() / "c.html"));
  const std::string log = ReadFile(home.LogFile());
  EXPECT_NE(log.find("|INFO|pelvar.MyLog|Extracted files are n. 2\n"), std::string::npos);
  EXPECT_EQ(log.find("1/3 - "), std::string::npos) << "the progress prefix is not logged";
}

TEST(ProgramConversion, SilentRunShowsOnlyTheProgress) {
  TempHome home;
  WriteFile(home.SettingsFile(), "{ \"Silent\": 1 }");
  WriteFile(home.Root() / "a.md", "a\n");
  WriteFile(home.Root() / "b.md", "b\n");
  RunOptions options;
  options.workingDirectory = home.Root();
  ProcessResult run = RunPelvar(home, {"a.md", "b.md"}, options);
  EXPECT_EQ(run.out, "1/2 - 2/2 - ");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(home.Root() / "a.html"));
  EXPECT_TRUE(std::filesystem::exists(home.Root() / "b.html"));
  const std::string log = ReadFile(home.LogFile());
  EXPECT_NE(log.find("|INFO|pelvar.MyLog| - HTML generated: b.html\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Processing file "), std::string::npos) << "not even logged when silent";
  EXPECT_EQ(log.find("Processed files are n. "), std::string::npos);
}

// A file named twice is converted twice, the second time beside the first page.
TEST(ProgramConversion, FileNamedTwiceGivesTwoPages) {
  TempHome home;
  WriteFile(home.Root() / "a.md", "a\n");
  RunOptions options;
  options.workingDirectory = home.Root();
  ProcessResult run = RunPelvar(home, {"a.md", "A.MD"}, options);
  EXPECT_NE(run.out.find("1/2 - Processing file "), std::string::npos);
  EXPECT_NE(run.out.find(" - HTML generated: a.html\n2/2 - "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" - HTML generated: a_1.html\nProcessed files are n. 2\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(ReadFile(home.Root() / "a.html"), ReadFile(home.Root() / "a_1.html"));
}

}  // namespace
}  // namespace pelvar::Testing
