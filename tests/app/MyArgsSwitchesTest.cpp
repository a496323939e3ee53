// The command-line switches, run as a child process with a temporary home.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/platform/JsonConfiguration.h"
#include "tests/app/PelvarProcess.h"

namespace pelvar::Testing {
namespace {

const std::string kNoFiles = "No arguments or file to process. Use --help or -h to get help";

std::optional<std::string> Setting(const TempHome& home, const char* key) {
  return Platform::JsonConfiguration::Load(home.AppDir(), "appsettings.json").Get(key);
}

struct Folder {
  TempHome home;
  std::filesystem::path Work() const { return home.Root() / "work"; }
  Folder() { std::filesystem::create_directories(Work()); }

  ProcessResult Run(const std::vector<std::string>& arguments, Environment environment = {}) {
    RunOptions options;
    options.workingDirectory = Work();
    options.environment = std::move(environment);
    ProcessResult run = RunPelvar(home, arguments, options);
    EXPECT_FALSE(run.timedOut);
    return run;
  }
};

struct SwitchCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;
  std::string out;  // after the greeting
  std::string err;
  const char* silent;  // saved values afterwards
  const char* theme;
};

void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class MyArgsSwitchesTable : public testing::TestWithParam<SwitchCase> {};

TEST_P(MyArgsSwitchesTable, PrintsSavesAndEnds) {
  const SwitchCase& c = GetParam();
  Folder folder;
  ProcessResult run = folder.Run(c.arguments);
  EXPECT_EQ(AfterGreeting(run.out), c.out);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(Setting(folder.home, "Silent"), c.silent);
  EXPECT_EQ(Setting(folder.home, "CssTheme"), c.theme);
  EXPECT_EQ(Setting(folder.home, "CustomCssPath"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Switches, MyArgsSwitchesTable,
    testing::Values(
        // Silent mode hides its own line; it is only logged.
        SwitchCase{"Silent", {"-s"}, 0, "", "", "1", "default"},
        SwitchCase{"SilentCapitals", {"-S"}, 0, "", "", "1", "default"},
        SwitchCase{"SilentLong", {"--Silent"}, 0, "", "", "1", "default"},
        SwitchCase{
            "Verbose", {"-v"}, 0, "Auto silent => OFF\n" + kNoFiles + "\n", "", "0", "default"},
        SwitchCase{"VerboseLong",
                   {"--VERBOSE"},
                   0,
                   "Auto silent => OFF\n" + kNoFiles + "\n",
                   "",
                   "0",
                   "default"},
        SwitchCase{"Light", {"-l"}, 0, "CSS Theme => Light\n" + kNoFiles + "\n", "", "0", "light"},
        SwitchCase{"Dark", {"--dark"}, 0, "CSS Theme => Dark\n" + kNoFiles + "\n", "", "0", "dark"},
        SwitchCase{"Default",
                   {"--default"},
                   0,
                   "CSS Theme => Default (embedded)\n" + kNoFiles + "\n",
                   "",
                   "0",
                   "default"},
        SwitchCase{"LightThenDark",
                   {"-l", "-d"},
                   0,
                   "CSS Theme => Light\nCSS Theme => Dark\n" + kNoFiles + "\n",
                   "",
                   "0",
                   "dark"},
        SwitchCase{
            "NotSwitches", {"/s", "-silent", "--", "-x"}, 0, kNoFiles + "\n", "", "0", "default"},
        SwitchCase{"CssLast",
                   {"-l", "--css"},
                   0,
                   "CSS Theme => Light\n" + kNoFiles + "\n",
                   "! Error --css requires a file path parameter\n",
                   "0",
                   "light"},
        SwitchCase{"CssMissingFile",
                   {"-d", "--css", "missing.css"},
                   0,
                   "CSS Theme => Dark\nCSS Theme => using default (embedded)\n" + kNoFiles + "\n",
                   "! Error The file not exists: missing.css\n",
                   "0",
                   "dark"},
        // The path after --css is never read as a switch.
        SwitchCase{"CssTakesTheNextArgument",
                   {"--css", "-l"},
                   0,
                   "CSS Theme => using default (embedded)\n" + kNoFiles + "\n",
                   "! Error The file not exists: -l\n",
                   "0",
                   "default"},
        SwitchCase{"AssociateEndsTheRun",
                   {"-a", "-l"},
                   0,
                   "",
                   "! Error File association is only available on Windows.\n",
                   "0",
                   "default"},
        SwitchCase{"DeskLinkGoesOn",
                   {"--DeskLink", "-l"},
                   0,
                   "CSS Theme => Light\n" + kNoFiles + "\n",
                   "! Error Desktop shortcuts are only supported on Windows\n",
                   "0",
                   "light"}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

TEST(MyArgsSwitches, VerboseAfterSavedSilenceSpeaksAgain) {
  Folder folder;
  folder.Run({"-s"});
  ProcessResult run = folder.Run({"-v"});
  // The start was silent: no title, then the switch turns the console back on.
  EXPECT_EQ(run.out, "Auto silent => OFF\n" + kNoFiles + "\n");
  EXPECT_EQ(Setting(folder.home, "Silent"), "0");
  EXPECT_NE(ReadFile(folder.home.LogFile()).find("|INFO|pelvar.MyLog|Auto silent => ON\n"),
            std::string::npos);
}

TEST(MyArgsSwitches, HelpWinsOverFilesAndEndsTheRun) {
  Folder folder;
  WriteFile(folder.Work() / "file.md", "# Title\n");
  for (const char* help : {"-h", "--HELP"}) {
    ProcessResult run = folder.Run({"file.md", help, "-l"});
    const std::string out = AfterGreeting(run.out);
    EXPECT_TRUE(
        out.starts_with("*** Converts Markdown files into self-contained HTML pages\n\n"
                        "*** Syntax:\r\npelvar [SWITCHES]"))
        << out;
    EXPECT_TRUE(
        out.ends_with("Current language: EN\nAuto silent => OFF\n"
                      "CSS Theme => Default (embedded)\n"))
        << out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Setting(folder.home, "CssTheme"), "default");
  }
}

TEST(MyArgsSwitches, SilentWithAFileSavesAndShowsNothing) {
  Folder folder;
  WriteFile(folder.Work() / "file.md", "text\n");
  ProcessResult run = folder.Run({"-s", "file.md"});
  // Only the file's progress prefix, which silence does not hide, and the line end after it.
  EXPECT_EQ(AfterGreeting(run.out), "1/1 - \n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Setting(folder.home, "Silent"), "1");
}

// The style sheet after --css is the switch's value, not a page to write: only a.md is
// converted, and a second run writes no my_1.html either.
TEST(MyArgsSwitches, CssWithAFileSavesTheCustomThemeAndConvertsOnlyTheOtherFiles) {
  Folder folder;
  WriteFile(folder.Work() / "style.css", "body { color: red; }\n");
  WriteFile(folder.Work() / "a.md", "text\n");
  for (int run = 0; run < 2; ++run) {
    ProcessResult result = folder.Run({"--css", "style.css", "a.md"});
    EXPECT_EQ(AfterGreeting(result.out),
              "CSS Theme => Custom (style.css)\n"
              "Searching CSS files in: embedded resources/filesystem\n"
              "Checking CSS: style.css\n"
              "CSS file found: style.css\n"
              "CSS:  load <- custom\n"
              "1/1 - Processing file " +
                  (folder.Work() / "a.md").string() +
                  "\n - HTML generated: " + (run == 0 ? "a.html" : "a_1.html") +
                  "\n"
                  "Processed files are n. 1\n"
                  "Extracted files are n. 1\n");
    EXPECT_EQ(result.err, "");
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Work() / "style.html"));
  EXPECT_NE(ReadFile(folder.Work() / "a.html").find("body { color: red; }"), std::string::npos);
  EXPECT_EQ(Setting(folder.home, "CssTheme"), "custom");
  EXPECT_EQ(Setting(folder.home, "CustomCssPath"), "style.css");
  // A later theme switch takes the path away again.
  folder.Run({"-l"});
  EXPECT_EQ(Setting(folder.home, "CustomCssPath"), "");
}

// A switch whose value has no line to go on (the whole object on one line, as jq -c writes it)
// says so once and leaves the file as it was, line end and byte-order mark included.
TEST(MyArgsSwitches, OneLineSettingsAreLeftAsTheyWereAndEverySwitchSaysSo) {
  const std::string oneLine =
      "\xEF\xBB\xBF{\"Silent\": 0, \"CssTheme\": \"light\", \"CustomCssPath\": \"\"}\n";
  const std::vector<std::vector<std::string>> switches = {
      {"-s"}, {"-v"}, {"-l"}, {"-d"}, {"--default"}, {"--css", "my.css"}};
  for (const std::vector<std::string>& arguments : switches) {
    Folder folder;
    WriteFile(folder.Work() / "my.css", "p { color: teal; }\n");
    WriteFile(folder.home.SettingsFile(), oneLine);
    ProcessResult run = folder.Run(arguments);
    const std::string error =
        "writing app settingspelvar::MyOptions::SettingNotSavedError: no line of the settings "
        "starts with \"";
    const std::size_t at = run.out.find(error);
    EXPECT_NE(at, std::string::npos) << arguments[0] << ": " << run.out;
    EXPECT_EQ(run.out.find(error, at + 1), std::string::npos) << arguments[0] << ": " << run.out;
    EXPECT_EQ(ReadFile(folder.home.SettingsFile()), oneLine) << arguments[0];
    EXPECT_EQ(run.exitCode, 0);
  }
}

// The path is saved as a JSON string, so the settings file stays readable and gives the path
// back as typed.
TEST(MyArgsSwitches, CssPathWithQuotesBackslashesAndControlCharactersSurvives) {
  Folder folder;
  const std::string name = "my \"odd\"\\style\t\x01\xC3\xA9.css";
  const std::string path = (folder.Work() / name).string();
  WriteFile(path, "p { margin: 0; }\n");
  ProcessResult run = folder.Run({"--css", path});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Setting(folder.home, "CssTheme"), "custom");
  EXPECT_EQ(Setting(folder.home, "CustomCssPath"), path);
  // The next run reads the settings without complaint and finds the style sheet.
  WriteFile(folder.Work() / "a.md", "text\n");
  ProcessResult next = folder.Run({"a.md"});
  EXPECT_EQ(next.err, "");
  EXPECT_NE(next.out.find("CSS file found: " + path + "\n"), std::string::npos) << next.out;
}

// JSON cannot hold a path that is not UTF-8 as it is: it is used for the run and not saved, with
// an error line that names it, so that no other path is stored in its place.
TEST(MyArgsSwitches, CssPathThatIsNotUtf8IsUsedButNotSaved) {
  const std::pair<const char*, Environment> languages[] = {
      {"! Error Custom CSS path is not valid UTF-8, not saved: ", {}},
      {"! Errore Il path CSS personalizzato non è UTF-8 valido, non salvato: ",
       {{"LANG", "it_IT.UTF-8"}}}};
  for (const auto& [message, environment] : languages) {
    Folder folder;
    const std::string path = (folder.Work() / "caf\xE9.css").string();
    WriteFile(path, "p { color: teal; }\n");
    WriteFile(folder.Work() / "a.md", "text\n");
    ProcessResult run = folder.Run({"-d", "--css", path, "a.md"}, environment);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.starts_with(message + path + "\n")) << run.err;
    EXPECT_NE(ReadFile(folder.Work() / "a.html").find("p { color: teal; }"), std::string::npos);
    // The settings keep what was saved before.
    EXPECT_EQ(Setting(folder.home, "CssTheme"), "dark");
    EXPECT_EQ(Setting(folder.home, "CustomCssPath"), "");
  }
}

struct HandEditCase {
  const char* name;
  std::string before;  // the settings file as its owner wrote it
  std::vector<std::string> arguments;
  std::string after;
};

void PrintTo(const HandEditCase& c, std::ostream* out) { *out << c.name; }

class MyArgsSwitchesHandEdited : public testing::TestWithParam<HandEditCase> {};

// A switch on a file with comments or several members on a line keeps every member and the
// comments, and the file still reads; a later switch works on it too.
TEST_P(MyArgsSwitchesHandEdited, KeepsEveryMemberAndComment) {
  const HandEditCase& c = GetParam();
  Folder folder;
  WriteFile(folder.home.SettingsFile(), c.before);
  ProcessResult run = folder.Run(c.arguments);
  EXPECT_EQ(run.out.find("writing app settings"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(folder.home.SettingsFile()), c.after);
  ProcessResult again = folder.Run({"-v"});
  EXPECT_EQ(again.out.find("writing app settings"), std::string::npos) << again.out;
  EXPECT_EQ(Setting(folder.home, "Silent"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Switches, MyArgsSwitchesHandEdited,
    testing::Values(
        HandEditCase{"CommentAfterTheComma",
                     "{\r\n  \"Silent\": 0, // chatty\r\n  \"CssTheme\": \"dark\",\r\n"
                     "  \"CustomCssPath\": \"\"\r\n}\r\n",
                     {"-s"},
                     "{\r\n  \"Silent\": 1, // chatty\r\n  \"CssTheme\": \"dark\",\r\n"
                     "  \"CustomCssPath\": \"\"\r\n}\r\n"},
        HandEditCase{"BlockCommentAfterTheValue",
                     "{\r\n  \"Silent\": 0 /* chatty */,\r\n  \"CssTheme\": \"dark\"\r\n}",
                     {"-s"},
                     "{\r\n  \"Silent\": 1 /* chatty */,\r\n  \"CssTheme\": \"dark\"\r\n}"},
        HandEditCase{"TwoMembersOnALine",
                     "{\r\n  \"Silent\": 0, \"CssTheme\": \"dark\",\r\n"
                     "  \"CustomCssPath\": \"\"\r\n}\r\n",
                     {"-s"},
                     "{\r\n  \"Silent\": 1, \"CssTheme\": \"dark\",\r\n"
                     "  \"CustomCssPath\": \"\"\r\n}\r\n"},
        // Only a member that starts its line is rewritten; one after another is added again
        // before the brace, and read last, it is the one in force.
        HandEditCase{
            "PathAfterTheThemeOnItsLine",
            "{\r\n  \"Silent\": 0,\r\n  \"CssTheme\": \"dark\", \"CustomCssPath\": \"\"\r\n}",
            {"-l"},
            "{\r\n  \"Silent\": 0,\r\n  \"CssTheme\": \"light\", \"CustomCssPath\": \"\",\r\n"
            "  \"CustomCssPath\": \"\"\r\n}"},
        // The missing key goes before the brace; the comma goes before the comment.
        HandEditCase{"InsertedAfterACommentedLastMember",
                     "{\r\n  \"Silent\": 0,\r\n  \"CssTheme\": \"dark\" // mine\r\n"
                     "  // no path\r\n}\r\n",
                     {"--default"},
                     "{\r\n  \"Silent\": 0,\r\n  \"CssTheme\": \"default\", // mine\r\n"
                     "  // no path\r\n  \"CustomCssPath\": \"\"\r\n}\r\n"}),
    [](const testing::TestParamInfo<HandEditCase>& info) { return info.param.name; });

// An edit that the reader would reject is reported and not written: the file stays as it was.
TEST(MyArgsSwitches, EditThatWouldBreakTheFileLeavesItAsItWas) {
  Folder folder;
  const std::string mine = "{\r\n  \"Silent\":\r\n    0,\r\n  \"CssTheme\": \"dark\"\r\n}\r\n";
  WriteFile(folder.home.SettingsFile(), mine);
  ProcessResult run = folder.Run({"-s"});
  EXPECT_NE(run.out.find("writing app settings"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(folder.home.SettingsFile()), mine);
  EXPECT_EQ(Setting(folder.home, "CssTheme"), "dark");
}

// A theme switch and a custom style sheet started together: whichever comes last, its theme
// and its path are saved together.
TEST(MyArgsSwitches, ThemeSwitchesAtOnceKeepThemeAndPathTogether) {
  Folder folder;
  WriteFile(folder.Work() / "my.css", "p { color: teal; }\n");
  folder.Run({});  // the settings file and the documents
  RunOptions options;
  options.workingDirectory = folder.Work();
  for (int trial = 0; trial < 30; ++trial) {
    const pid_t dark = StartPelvar(folder.home, {"-d"}, options);
    const pid_t custom = StartPelvar(folder.home, {"--css", "my.css"}, options);
    WaitFor(dark);
    WaitFor(custom);
    const std::optional<std::string> theme = Setting(folder.home, "CssTheme");
    const std::optional<std::string> path = Setting(folder.home, "CustomCssPath");
    ASSERT_TRUE(theme == "dark" ? path == "" : theme == "custom" && path == "my.css")
        << "trial " << trial << ": " << theme.value_or("(none)") << ", " << path.value_or("(none)");
  }
}

struct OpenCase {
  const char* name;
  std::vector<std::string> arguments;
  Environment environment;
  const char* file;  // in the program folder
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class MyArgsSwitchesOpen : public testing::TestWithParam<OpenCase> {};

TEST_P(MyArgsSwitchesOpen, OpensTheFileAndEndsTheRun) {
  Folder folder;
  ProcessResult run = folder.Run(GetParam().arguments, GetParam().environment);
  const std::string file = (folder.home.AppDir() / GetParam().file).string();
  EXPECT_EQ(AfterGreeting(run.out), "Starting xdg-open\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(WaitForOpened(folder.home), file + "\n");
  EXPECT_EQ(Setting(folder.home, "CssTheme"), "default") << "the run ended at the switch";
}

INSTANTIATE_TEST_SUITE_P(
    Switches, MyArgsSwitchesOpen,
    testing::Values(
        OpenCase{"Log", {"--log", "-l"}, {}, "pelvar_log.txt"},
        OpenCase{"License", {"--license", "-l"}, {}, "license.txt"},
        OpenCase{
            "LicenseCapitals", {"--LICENSE", "-l"}, {{"LC_ALL", "en_US.UTF-8"}}, "license.txt"},
        OpenCase{"LicenseItalian", {"--license", "-l"}, {{"LANG", "it_IT.UTF-8"}}, "licenza.txt"},
        OpenCase{"Readme", {"-r", "-l"}, {}, "README.html"},
        OpenCase{"ReadmeItalian", {"--README", "-l"}, {{"LANG", "it_IT.UTF-8"}}, "LEGGIMI.html"},
        OpenCase{"Settings", {"-oo", "-l"}, {}, "appsettings.json"},
        OpenCase{"SettingsLong", {"--openopt", "-l"}, {}, "appsettings.json"}),
    [](const testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

// Turkish lower-cases "I" to a dotless "ı", so "--LICENSE" is no switch there.
TEST(MyArgsSwitches, TurkishCasingDoesNotRecogniseCapitalI) {
  Folder folder;
  ProcessResult run = folder.Run({"--LICENSE"}, {{"LC_ALL", "tr_TR.UTF-8"}});
  EXPECT_EQ(AfterGreeting(run.out), kNoFiles + "\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(folder.home.OpenedLog()));
  ProcessResult lower = folder.Run({"--license"}, {{"LC_ALL", "tr_TR.UTF-8"}});
  EXPECT_EQ(AfterGreeting(lower.out), "Starting xdg-open\n");
}

TEST(MyArgsSwitches, OpenSwitchWithoutItsFileEndsWithAnError) {
  Folder folder;
  // A folder where the Italian read-me should be: it cannot be copied there, nor opened.
  std::filesystem::create_directories(folder.home.AppDir() / "LEGGIMI.html");
  ProcessResult run = folder.Run({"--readme"}, {{"LANG", "it_IT.UTF-8"}});
  EXPECT_EQ(run.err, "! Errore Il file non esiste: " +
                         (folder.home.AppDir() / "LEGGIMI.html").string() + "\n");
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_FALSE(std::filesystem::exists(folder.home.OpenedLog()));
}

TEST(MyArgsSwitches, OpenSwitchWithoutAnOpenerEndsWithAnError) {
  Folder folder;
  const std::filesystem::path empty = folder.home.Root() / "empty";
  std::filesystem::create_directories(empty);
  ProcessResult run = folder.Run({"-r", "-l"}, {{"PATH", empty.string()}});
  EXPECT_EQ(AfterGreeting(run.out), "Starting xdg-open\n");
  const std::string expected =
      "! Error The file is corrupted, not accessible or of wrong format: " +
      (folder.home.AppDir() / "README.html").string() + " - cannot start xdg-open: ";
  EXPECT_EQ(run.err.substr(0, expected.size()), expected) << run.err;
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(Setting(folder.home, "CssTheme"), "default");
}

}  // namespace
}  // namespace pelvar::Testing
