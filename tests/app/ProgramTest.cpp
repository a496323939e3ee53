// The converter's start-up, run as a child process.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "app/BuildInfo.h"
#include "app/platform/EmbeddedFiles.h"
#include "tests/app/PelvarProcess.h"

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

// Silence saved by -s hides the help, the title and the error lines too; -v brings them back.
TEST(ProgramSettings, SilenceHidesHelpAndErrorsUntilVerbose) {
  TempHome home;
  std::filesystem::create_symlink("/proc/self/mem", home.Root() / "b.md");
  RunOptions options;
  options.workingDirectory = home.Root();
  RunPelvar(home, {"-s"}, options);  // shows its title: silence starts after the switch
  ProcessResult help = RunPelvar(home, {"-h"}, options);
  EXPECT_EQ(help.out + help.err, "");
  ProcessResult unreadable = RunPelvar(home, {"b.md"}, options);
  EXPECT_EQ(unreadable.out, "1/1 - \n");
  EXPECT_EQ(unreadable.err, "");
  EXPECT_NE(ReadFile(home.LogFile()).find("|ERROR|pelvar.MyLog|The file has wrong format: "),
            std::string::npos);
  // The run of -v starts silent still; the next one speaks.
  RunPelvar(home, {"-v"}, options);
  ProcessResult verbose = RunPelvar(home, {"-h"}, options);
  ExpectTitle(Lines(verbose.out), kBannerEnglish);
  EXPECT_NE(verbose.out.find("Auto silent => OFF\n"), std::string::npos) << verbose.out;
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

// An error whose description runs over several lines (a settings file that is not JSON) keeps
// the layout on each of them.
TEST(ProgramLog, EveryLineOfAnErrorHasTheLayout) {
  TempHome home;
  WriteFile(home.SettingsFile(), "{\r\n  \"Silent\": 1,,\r\n}\r\n");
  RunPelvar(home, {});
  const std::vector<std::string> lines = Lines(ReadFile(home.LogFile()));
  const auto description = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("ConfigurationFormatError") != std::string::npos;
  });
  ASSERT_TRUE(description != lines.end() && description != lines.begin());
  EXPECT_TRUE(HasLogLayout(*description, "ERROR")) << *description;
  // The message's first line, which names the file.
  const std::string& first = *(description - 1);
  EXPECT_TRUE(HasLogLayout(first, "ERROR")) << first;
  EXPECT_TRUE(first.ends_with(home.SettingsFile().string())) << first;
  for (const std::string& line : lines) {
    EXPECT_TRUE(HasLogLayout(line, "INFO") || HasLogLayout(line, "ERROR")) << line;
  }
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
        // "{}" has no line to put the theme on: not saved, but in force for the run.
        CssRunCase{"DarkBySwitch",
                   "{}",
                   {"-d", "a.md"},
                   "writing app settingspelvar::MyOptions::SettingNotSavedError: no line of the "
                   "settings starts with \"CssTheme\" and none is only a closing brace, so it "
                   "was not saved\nCSS Theme => Dark\n" +
                       kSearching + "Using CSS:  dark.css\nLoaded CSS: dark\nCSS:  load <- dark\n" +
                       kConvertA,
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
  // The progress prefixes share one line, which the run ends.
  EXPECT_EQ(run.out, "1/2 - 2/2 - \n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(home.Root() / "a.html"));
  EXPECT_TRUE(std::filesystem::exists(home.Root() / "b.html"));
  const std::string log = ReadFile(home.LogFile());
  EXPECT_NE(log.find("|INFO|pelvar.MyLog| - HTML generated: b.html\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Processing file "), std::string::npos) << "not even logged when silent";
  EXPECT_EQ(log.find("Processed files are n. "), std::string::npos);
  // Silence that a switch turns on in the run itself ends the line too.
  WriteFile(home.SettingsFile(), "{ \"Silent\": 0 }");
  run = RunPelvar(home, {"-s", "a.md", "a.md"}, options);
  EXPECT_TRUE(run.out.ends_with("\n1/2 - 2/2 - \n")) << run.out;
}

// A name with an escape sequence must not drive the terminal it is shown on: there its control
// characters are shown as '?'; a pipe, the log and the page's file name keep them.
TEST(ProgramConsole, ControlCharactersOfNamesReachATerminalAsQuestionMarks) {
  TempHome home;
  const std::string name = "esc\x1B[31mred\x7F";
  WriteFile(home.Root() / (name + ".md"), "text\n");
  RunOptions options;
  options.workingDirectory = home.Root();
  options.terminal = true;
  const std::vector<std::string> arguments = {"--css", "no\x07" + name + ".css", name + ".md"};
  ProcessResult run = RunPelvar(home, arguments, options);
  const std::string shown = "esc?[31mred?";
  EXPECT_NE(run.out.find("! Error The file not exists: no?" + shown + ".css\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Processing file " + (home.Root() / shown).string() + ".md\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(" - HTML generated: " + shown + ".html\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find_first_of("\x07\x1B\x7F"), std::string::npos) << run.out;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(home.Root() / (name + ".html")));
  const std::string log = ReadFile(home.LogFile());
  EXPECT_NE(log.find("|ERROR|pelvar.MyLog|The file not exists: no\x07" + name + ".css\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("| - HTML generated: " + name + ".html\n"), std::string::npos) << log;

  options.terminal = false;
  ProcessResult piped = RunPelvar(home, arguments, options);
  EXPECT_NE(piped.out.find(" - HTML generated: " + name + "_1.html\n"), std::string::npos)
      << piped.out;
  EXPECT_NE(piped.err.find("not exists: no\x07" + name + ".css\n"), std::string::npos) << piped.err;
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

// The five files the program writes for itself.
const char* const kOwnFiles[] = {"appsettings.json", "README.html", "LEGGIMI.html", "license.txt",
                                 "licenza.txt"};

std::string Embedded(const char* name) {
  return std::string(Platform::FindEmbeddedFile(std::string("pelvar.") + name).value_or(""));
}

std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".pelvar-")) found.push_back(name);
  }
  return found;
}

// Two runs that change the settings at the same moment: both changes are kept, and the file is
// never left empty or half-written (whether it existed before or not).
TEST(ProgramSettings, TwoRunsAtOnceLoseNothing) {
  TempHome home;
  std::filesystem::create_directories(home.AppDir());
  const std::string both =
      "{\r\n  \"Silent\": 1,\r\n  \"CssTheme\": \"dark\",\r\n  \"CustomCssPath\": \"\"\r\n}\r\n";
  for (int trial = 0; trial < 30; ++trial) {
    if (trial % 2 == 0) {
      WriteFile(home.SettingsFile(), kDefaultSettings);
    } else {
      std::filesystem::remove(home.SettingsFile());
    }
    const pid_t silent = StartPelvar(home, {"-s"});
    const pid_t dark = StartPelvar(home, {"-d"});
    WaitFor(silent);
    WaitFor(dark);
    ASSERT_EQ(ReadFile(home.SettingsFile()), both) << "trial " << trial;
  }
  EXPECT_EQ(TemporaryFiles(home.AppDir()), std::vector<std::string>{});
}

// A full disk on the first run leaves none of the five files behind, not even empty; the next
// run writes them all.
TEST(ProgramFolder, FullDiskLeavesNoEmptyFileAndTheNextRunMendsIt) {
  TempHome home;
  RunOptions full;
  full.fileSizeLimit = 0;
  ProcessResult first = RunPelvar(home, {}, full);
  EXPECT_EQ(first.exitCode, 255);
  EXPECT_TRUE(
      first.err.starts_with("! Error The file is corrupted, not accessible or of wrong format: " +
                            home.SettingsFile().string()))
      << first.err;
  for (const char* name : kOwnFiles) {
    EXPECT_FALSE(std::filesystem::exists(home.AppDir() / name)) << name;
  }
  EXPECT_EQ(TemporaryFiles(home.AppDir()), std::vector<std::string>{});

  ProcessResult second = RunPelvar(home, {});
  EXPECT_EQ(second.err, "! Error " + kNoArgumentsEnglish + "\n");
  EXPECT_EQ(ReadFile(home.SettingsFile()), kDefaultSettings);
  for (const char* name : kOwnFiles) {
    if (std::string_view(name) == "appsettings.json") continue;
    EXPECT_EQ(ReadFile(home.AppDir() / name), Embedded(name)) << name;
  }
}

// Empty files (what an older version left on a full disk) count as missing; a file with
// anything in it is the user's and stays.
TEST(ProgramFolder, EmptyFilesOfItsOwnAreWrittenAgain) {
  TempHome home;
  for (const char* name : kOwnFiles) WriteFile(home.AppDir() / name, "");
  WriteFile(home.AppDir() / "license.txt", "my edit");
  ProcessResult run = RunPelvar(home, {});
  EXPECT_EQ(run.err, "! Error " + kNoArgumentsEnglish + "\n");
  EXPECT_EQ(ReadFile(home.SettingsFile()), kDefaultSettings);
  EXPECT_EQ(ReadFile(home.AppDir() / "README.html"), Embedded("README.html"));
  EXPECT_EQ(ReadFile(home.AppDir() / "LEGGIMI.html"), Embedded("LEGGIMI.html"));
  EXPECT_EQ(ReadFile(home.AppDir() / "licenza.txt"), Embedded("licenza.txt"));
  EXPECT_EQ(ReadFile(home.AppDir() / "license.txt"), "my edit");
}

// What deleting the last member's line leaves, and a number too large for a double: the file is
// read, not rejected.
TEST(ProgramSettings, TrailingCommaAndHugeNumberAreRead) {
  TempHome home;
  WriteFile(home.SettingsFile(), "{\r\n  \"Silent\": 1e400,\r\n  \"CssTheme\": \"dark\",\r\n}\r\n");
  WriteFile(home.Root() / "a.md", "a\n");
  RunOptions options;
  options.workingDirectory = home.Root();
  ProcessResult run = RunPelvar(home, {"a.md"}, options);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("CSS:  load <- dark\n"), std::string::npos) << run.out;
}

// A reader that goes away early (`| head`) ends nothing: every page is written, the exit code
// is the run's own.
TEST(ProgramConsole, ReaderThatGoesAwayDoesNotEndTheRun) {
  TempHome home;
  constexpr int kFiles = 400;
  for (int i = 0; i < kFiles; ++i) {
    WriteFile(home.Root() / "notes" / ("n" + std::to_string(i) + ".md"), "# N\n");
  }
  RunOptions options;
  options.workingDirectory = home.Root() / "notes";
  ProcessResult run = RunShell(
      home, "\"$PELVAR\" '*.md' | head -n 3 >/dev/null; echo \"${PIPESTATUS[0]}\"", options);
  EXPECT_EQ(run.out, "0\n");
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(home.Root() / "notes")) {
    pages += entry.path().extension() == ".html" ? 1 : 0;
  }
  EXPECT_EQ(pages, kFiles);
}

// With the standard streams closed, nothing the program opens takes their place: the log holds
// only log lines, the settings only settings, and the page is written.
TEST(ProgramConsole, ClosedStandardStreamsAreNotTakenByFiles) {
  for (const char* closing : {">&- 2>&-", "<&- >&- 2>&-", "2>&-"}) {
    TempHome home;
    WriteFile(home.Root() / "a.md", "# A\n");
    RunOptions options;
    options.workingDirectory = home.Root();
    RunShell(home, "\"$PELVAR\" a.md " + std::string(closing) + "; echo \"$?\" >status.txt",
             options);
    EXPECT_EQ(ReadFile(home.Root() / "status.txt"), "0\n") << closing;
    EXPECT_TRUE(std::filesystem::exists(home.Root() / "a.html")) << closing;
    EXPECT_EQ(ReadFile(home.SettingsFile()), kDefaultSettings) << closing;
    const std::vector<std::string> log = Lines(ReadFile(home.LogFile()));
    ASSERT_FALSE(log.empty()) << closing;
    for (const std::string& line : log) {
      EXPECT_TRUE(HasLogLayout(line, "INFO") || HasLogLayout(line, "ERROR")) << closing << line;
    }
  }
}

// The converter ignores SIGPIPE for itself only: a program it opens gets the default.
TEST(ProgramConsole, OpenedProgramsDoNotInheritTheIgnoredBrokenPipe) {
  TempHome home;
  const std::filesystem::path opener = home.Root() / "probe" / "xdg-open";
  const std::string ignored = "'" + (home.Root() / "ignored.txt").string() + "'";
  WriteFile(opener, "#!/bin/sh\ngrep '^SigIgn:' /proc/$$/status > " + ignored + ".part && mv " +
                        ignored + ".part " + ignored + "\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  RunOptions options;
  const char* path = std::getenv("PATH");
  options.environment = {{"PATH", opener.parent_path().string() + ":" + (path ? path : "/bin")}};
  RunPelvar(home, {}, options);  // copies the documents
  ProcessResult run = RunPelvar(home, {"-r"}, options);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (int wait = 0; wait < 6000 && !std::filesystem::exists(home.Root() / "ignored.txt"); ++wait) {
    usleep(10000);
  }
  const std::string line = ReadFile(home.Root() / "ignored.txt");
  ASSERT_TRUE(line.starts_with("SigIgn:")) << line;
  const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << line;
}

// A program the run opens (a browser, for one) may live on after the run: the run's output
// ends with the run all the same, and none of that program's chatter joins it.
TEST(ProgramConsole, OpenedProgramsLetTheRunsOutputEnd) {
  TempHome home;
  const std::filesystem::path opener = home.Root() / "probe" / "xdg-open";
  const std::filesystem::path started = home.Root() / "started";
  const std::filesystem::path release = home.Root() / "release";
  WriteFile(opener, "#!/bin/sh\necho opener-out\necho opener-err >&2\n: > '" + started.string() +
                        "'\nwhile [ ! -e '" + release.string() + "' ]; do sleep 0.01; done\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  RunOptions options;
  const char* path = std::getenv("PATH");
  options.environment = {{"PATH", opener.parent_path().string() + ":" + (path ? path : "/bin")}};
  RunPelvar(home, {}, options);  // copies the documents
  options.timeout = std::chrono::seconds(20);
  ProcessResult run = RunPelvar(home, {"-r"}, options);
  for (int wait = 0; wait < 2000 && !std::filesystem::exists(started); ++wait) usleep(10000);
  WriteFile(release, "");
  EXPECT_TRUE(std::filesystem::exists(started));
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("opener-out"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("opener-err"), std::string::npos) << run.err;
}

// Names in the folder, sorted.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Without a home folder (no HOME and no passwd entry, as under `env -i` in a container) there is
// no program folder: the run goes on, and the pages are all it writes.
TEST(ProgramFolder, UnknownWritesNothingButThePages) {
  TempHome home;
  const std::filesystem::path work = home.Root() / "work";
  WriteFile(work / "a.md", "# A\n");
  WriteFile(work / "README.html", "");
  RunOptions options;
  options.workingDirectory = work;
  options.environment = {{"HOME", std::nullopt},
                         {"XDG_DOCUMENTS_DIR", std::nullopt},
                         {"XDG_CONFIG_HOME", std::nullopt},
                         {"XDG_DESKTOP_DIR", std::nullopt}};
  // A user id that has no passwd entry.
  const ProcessResult probe =
      RunShell(home, "unshare --map-user=54321 --map-group=54321 true", options);
  if (probe.exitCode != 0) GTEST_SKIP() << "no user namespace: " << probe.err;
  const ProcessResult run =
      RunShell(home, "unshare --map-user=54321 --map-group=54321 \"$PELVAR\" -s a.md -d", options);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(
      run.err.starts_with("! Error Unable to start program, unable to create the main dir: "))
      << run.err;
  EXPECT_EQ(FolderNames(work), (std::vector<std::string>{"README.html", "a.html", "a.md"}));
  EXPECT_EQ(ReadFile(work / "README.html"), "");
}

// Another run's page being written, or a temporary file a killed run left, is no input.
TEST(ProgramPatterns, TemporaryFilesOfPagesAreNotExpanded) {
  TempHome home;
  const std::filesystem::path work = home.Root() / "work";
  WriteFile(work / "a.md", "# A\n");
  WriteFile(work / ".pelvar-0123456789az.tmp", "# left behind\n");
  WriteFile(work / ".pelvar-notes.tmp", "# not of that form: a document\n");
  RunOptions options;
  options.workingDirectory = work;
  for (const char* pattern : {"*", "*.*", ".pelvar-*", ".pelvar-0123456789az.tmp"}) {
    RunPelvar(home, {pattern}, options);
  }
  for (const std::string& name : FolderNames(work)) {
    EXPECT_FALSE(name.starts_with(".pelvar-0123456789az") && name.ends_with(".html")) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(work / ".pelvar-notes.html"));
}

// A name without wildcards is the file of that name; only a name that names no file is matched
// without regard to case.
TEST(ProgramPatterns, NameWithoutWildcardsIsTheFileOfThatName) {
  TempHome home;
  const std::filesystem::path work = home.Root() / "work";
  WriteFile(work / "a.md", "# small\n");
  WriteFile(work / "A.md", "# capital\n");
  WriteFile(work / "Notes.MD", "# notes\n");
  RunOptions options;
  options.workingDirectory = work;
  const ProcessResult run = RunPelvar(home, {"a.md", "notes.md", "a.md"}, options);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  std::vector<std::string> processed;
  for (const std::string& line : lines) {
    const std::size_t at = line.find("Processing file ");
    if (at != std::string::npos) processed.push_back(line.substr(at + 16));
  }
  EXPECT_EQ(processed,
            (std::vector<std::string>{(work / "a.md").string(), (work / "Notes.MD").string(),
                                      (work / "a.md").string()}));
}

// Runs that log at once: the log is archived on its real size, so no file passes the limit and
// no line is lost while fewer than four files' worth is written.
TEST(ProgramLog, RunsAtOnceArchiveOnTheRealSize) {
  constexpr int kRuns = 8;
  constexpr int kFiles = 150;
  TempHome home;
  RunPelvar(home, {});  // the program folder and its files
  std::filesystem::remove(home.LogFile());
  std::vector<pid_t> runs;
  std::size_t expectedLines = 0;
  for (int run = 0; run < kRuns; ++run) {
    const std::filesystem::path folder = home.Root() / ("notes" + std::to_string(run));
    for (int i = 0; i < kFiles; ++i) WriteFile(folder / ("n" + std::to_string(i) + ".md"), "# N\n");
  }
  {
    // What one such run logs (its number of lines), measured in a home of its own.
    TempHome solo;
    RunPelvar(solo, {});
    std::filesystem::remove(solo.LogFile());
    for (int i = 0; i < kFiles; ++i)
      WriteFile(solo.Root() / ("n" + std::to_string(i) + ".md"), "# N\n");
    RunOptions options;
    options.workingDirectory = solo.Root();
    RunPelvar(solo, {"*.md"}, options);
    expectedLines = Lines(ReadFile(solo.LogFile())).size() * kRuns;
  }
  for (int run = 0; run < kRuns; ++run) {
    RunOptions options;
    options.workingDirectory = home.Root() / ("notes" + std::to_string(run));
    runs.push_back(StartPelvar(home, {"*.md"}, options));
  }
  for (pid_t run : runs) WaitFor(run);
  std::size_t lines = 0;
  int archives = 0;
  for (int number = 0; number <= 4; ++number) {
    const std::filesystem::path file =
        number == 0 ? home.LogFile()
                    : home.AppDir() / ("pelvar_log." + std::to_string(number) + ".txt");
    if (!std::filesystem::exists(file)) continue;
    archives += number > 0 ? 1 : 0;
    EXPECT_LE(std::filesystem::file_size(file), 99999u) << file;
    lines += Lines(ReadFile(file)).size();
  }
  EXPECT_GE(archives, 2);
  EXPECT_EQ(lines, expectedLines);
}

// The read-me pages say what the program does about updates: a normal build has no update site.
TEST(ProgramFolder, ReadMePagesTellWhenTheUpdateSiteIsAsked) {
  for (const char* page : {"README.html", "LEGGIMI.html"}) {
    const std::string text = Embedded(page);
    EXPECT_NE(text.find("PELVAR_SITE_URL"), std::string::npos) << page;
    EXPECT_NE(text.find("PELVAR_UPDATE_URL"), std::string::npos) << page;
    EXPECT_EQ(text.find("At every start pelvar asks"), std::string::npos) << page;
    EXPECT_EQ(text.find("A ogni avvio pelvar chiede"), std::string::npos) << page;
  }
}

// Whether child has a file open for writing in folder other than its input (the page it is
// writing, named or not yet), waiting for one for at most a minute.
bool WaitForPageBeingWritten(pid_t child, const std::filesystem::path& folder,
                             const std::string& input) {
  const std::filesystem::path descriptors = "/proc/" + std::to_string(child) + "/fd";
  const std::string prefix = folder.string() + "/";
  for (int attempt = 0; attempt < 60000; ++attempt) {
    std::error_code error;
    // The child may end meanwhile: its descriptors then go away without an exception.
    for (std::filesystem::directory_iterator entry(descriptors, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
      std::error_code unreadable;
      const std::string target = std::filesystem::read_symlink(entry->path(), unreadable).string();
      if (!unreadable && target.starts_with(prefix) && target != prefix + input) return true;
    }
    usleep(1000);
  }
  return false;
}

class ProgramSignal : public testing::TestWithParam<int> {};

// Ended by a signal while a page is being written, even by one that cannot be caught: no
// temporary file stays, and the run ends as the signal would have ended it.
TEST_P(ProgramSignal, DuringAPageWriteLeavesNoTemporaryFile) {
  TempHome home;
  const std::filesystem::path folder = home.Root() / "work";
  // Larger at each attempt, in case the page was written before the signal came.
  for (std::size_t megabytes = 24; megabytes <= 96; megabytes *= 2) {
    std::filesystem::remove_all(folder);
    std::string markdown;
    markdown.reserve(megabytes << 20);
    while (markdown.size() < (megabytes << 20)) markdown += "Some *text* in a paragraph.\n\n";
    WriteFile(folder / "big.md", markdown);
    RunOptions options;
    options.workingDirectory = folder;
    // The shell gives way to the converter (same process); SIGQUIT then dumps no core.
    options.program = "/bin/bash";
    const pid_t child = StartPelvar(home, {"-c", "ulimit -c 0; exec \"$PELVAR\" big.md"}, options);
    const bool writing = WaitForPageBeingWritten(child, folder, "big.md");
    kill(child, writing ? GetParam() : SIGKILL);
    const int status = WaitFor(child);
    ASSERT_TRUE(writing) << "no page was being written";
    EXPECT_EQ(TemporaryFiles(folder), std::vector<std::string>{});
    if (std::filesystem::exists(folder / "big.html")) continue;
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"big.md"});
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), GetParam());
    return;
  }
  GTEST_SKIP() << "every page was written before the signal came";
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignal,
                         testing::Values(SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGKILL),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// A renamed copy keeps the program's name: its folder, its embedded files and its title.
TEST(ProgramName, IsTheOneItWasBuiltUnder) {
  TempHome home;
  const std::filesystem::path renamed = home.Root() / "bin" / "mdconv";
  std::filesystem::create_directories(renamed.parent_path());
  std::filesystem::copy_file(PELVAR_EXE, renamed);
  WriteFile(home.Root() / "a.md", "a\n");
  RunOptions options;
  options.program = renamed;
  options.workingDirectory = home.Root();
  ProcessResult run = RunPelvar(home, {"-d", "a.md"}, options);
  ExpectTitle(Lines(run.out), kBannerEnglish);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("Loaded CSS: dark\n"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(home.AppDir() / "README.html"), Embedded("README.html"));
  EXPECT_TRUE(std::filesystem::exists(home.LogFile()));
  EXPECT_FALSE(std::filesystem::exists(home.Documents() / "mdconv"));
  ProcessResult readme = RunPelvar(home, {"-r"}, options);
  EXPECT_EQ(readme.exitCode, 0) << readme.err;
  EXPECT_EQ(WaitForOpened(home), (home.AppDir() / "README.html").string() + "\n");
}

}  // namespace
}  // namespace pelvar::Testing
