/*
 * Checks how the settings file is edited, created and read, and which theme name and style sheet
 * follow from it. The settings live in process-wide fields, so tests that touch files hold an
 * AppStateGuard and work in its Home, while the theme name test sets two fields by hand and clears
 * them. The usual path is to write a file, call InitConfig or AddOrUpdateAppSettings, and compare
 * the fields, the file's bytes and the captured output. Tables of cases drive the parameterized
 * tests, and a case's name becomes part of the test's name.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/MyInit.h"
#include "app/MyOptions.h"
#include "tests/app/AppStateGuard.h"

namespace pelvar::Testing {
namespace {

using MyOptions::AddOrUpdateAppSettings;
using MyOptions::CreateDefaultConfig;
using MyOptions::CssTheme;
using MyOptions::CustomCssPath;
using MyOptions::GetAutoSilentState;
using MyOptions::GetCssContent;
using MyOptions::GetCssThemeState;
using MyOptions::InitConfig;
using MyOptions::SettingsPath;
using MyOptions::SilentMode;

// The exact bytes of a fresh settings file, with carriage return and line feed at each line end.
// It serves both as input for edits and as the expected result of CreateDefaultConfig, so a change
// of spacing there must be repeated here.
const std::string kDefault =
    "{\r\n  \"Silent\": 0,\r\n  \"CssTheme\": \"default\",\r\n  \"CustomCssPath\": \"\"\r\n}\r\n";

// What the edit prints: nothing, or the settings-writing error line of a change without a place.
enum class Report { kNothing, kNotSaved };

// One edit of one key. The value is JSON source and goes into the line as written, so a number is
// passed as 1 while a string brings its own quotes, as in "dark".
struct EditCase {
  const char* name;
  std::optional<std::string> before;  // none: no settings file
  const char* key;
  const char* value;
  // The whole file afterwards, byte for byte. MissingFileIsNotCreated has no file to read and
  // expects the empty text here.
  std::string after;
  Report report = Report::kNothing;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class MyOptionsEdit : public testing::TestWithParam<EditCase> {};

TEST_P(MyOptionsEdit, RewritesOneKeyLineByLine) {
  AppStateGuard state;
  const EditCase& edit = GetParam();
  // With no text given, the settings file stays absent, so the edit has to cope with a missing
  // file.
  if (edit.before) WriteFile(state.Home().SettingsFile(), *edit.before);
  testing::internal::CaptureStdout();
  AddOrUpdateAppSettings(edit.key, edit.value);
  const std::string out = testing::internal::GetCapturedStdout();
  // The file is compared in the failing cases too: a change that finds no place must leave every
  // byte as it was, besides being reported.
  EXPECT_EQ(ReadFile(state.Home().SettingsFile()), edit.after);
  if (edit.report == Report::kNothing) {
    EXPECT_EQ(out, "");
  } else {
    // The heading and the error's type name follow each other without a separator, so "writing app
    // settings" runs straight into "pelvar::MyOptions::SettingNotSavedError".
    EXPECT_EQ(out,
              "writing app settingspelvar::MyOptions::SettingNotSavedError: no line of the "
              "settings starts with \"" +
                  std::string(edit.key) +
                  "\" and none is only a closing brace, so it was not saved\n");
  }
}

// A rewrite normalizes more than the value: it gives the key's line a two-space indent, ends lines
// with carriage return and line feed, and drops a byte order mark. When the value is already there
// nothing is rewritten, so line feeds and the mark survive. Commas follow position: a missing key
// goes before the outer closing brace, and the member above it gains a comma only if it has none.
// For example, Silent 0 followed by the brace becomes Silent 0 with a comma, then CssTheme "dark"
// without one. An object on a single line offers no such place and is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, MyOptionsEdit,
    testing::Values(
        EditCase{"SilentOnInTheDefaultFile", kDefault, "Silent", "1",
                 "{\r\n  \"Silent\": 1,\r\n  \"CssTheme\": \"default\",\r\n"
                 "  \"CustomCssPath\": \"\"\r\n}\r\n"},
        EditCase{"LastMemberGetsNoComma", kDefault, "CustomCssPath", "\"C:\\\\css\\\\my.css\"",
                 "{\r\n  \"Silent\": 0,\r\n  \"CssTheme\": \"default\",\r\n"
                 "  \"CustomCssPath\": \"C:\\\\css\\\\my.css\"\r\n}\r\n"},
        EditCase{"MissingKeyInsertedBeforeTheBraceWithAComma",
                 "{\r\n  \"Silent\": 0,\r\n  \"CssTheme\": \"default\"\r\n}\r\n", "CustomCssPath",
                 "\"\"",
                 "{\r\n  \"Silent\": 0,\r\n  \"CssTheme\": \"default\",\r\n"
                 "  \"CustomCssPath\": \"\"\r\n}\r\n"},
        EditCase{"MissingKeyAfterACommaAddsNone", "{\r\n  \"Silent\": 0,\r\n}", "CssTheme",
                 "\"dark\"", "{\r\n  \"Silent\": 0,\r\n  \"CssTheme\": \"dark\"\r\n}"},
        EditCase{"MissingKeyInAnEmptyObject", "{\r\n}\r\n", "Silent", "1",
                 "{\r\n  \"Silent\": 1\r\n}\r\n"},
        EditCase{"SingleLineObjectIsLeftUnchangedAndReported",
                 "{ \"Silent\": 0, \"CssTheme\": \"default\" }", "Silent", "1",
                 "{ \"Silent\": 0, \"CssTheme\": \"default\" }", Report::kNotSaved},
        EditCase{"SingleLineObjectKeepsItsLineEndAndByteOrderMark",
                 "\xEF\xBB\xBF{\"Silent\": 0, \"CssTheme\": \"light\"}\n", "CssTheme", "\"dark\"",
                 "\xEF\xBB\xBF{\"Silent\": 0, \"CssTheme\": \"light\"}\n", Report::kNotSaved},
        EditCase{"KeyAfterTheBraceOnItsLineIsReported",
                 "{\"Silent\": 0,\n  \"CssTheme\": \"light\"}\n", "Silent", "1",
                 "{\"Silent\": 0,\n  \"CssTheme\": \"light\"}\n", Report::kNotSaved},
        EditCase{"ValueAlreadyThereKeepsLineFeedsAndByteOrderMark",
                 "\xEF\xBB\xBF{\n  \"Silent\": 1,\n  \"CssTheme\": \"dark\"\n}\n", "Silent", "1",
                 "\xEF\xBB\xBF{\n  \"Silent\": 1,\n  \"CssTheme\": \"dark\"\n}\n"},
        EditCase{"KeyInAnotherCaseDoesNotMatch", "{\r\n  \"silent\": 0\r\n}\r\n", "Silent", "1",
                 "{\r\n  \"silent\": 0,\r\n  \"Silent\": 1\r\n}\r\n"},
        EditCase{"EveryLineOfTheKeyIsRewritten",
                 "{\r\n\t\"Silent\": 0,\r\n  \"CssTheme\": \"light\",\r\n    \"Silent\": 0\r\n}",
                 "Silent", "1",
                 "{\r\n  \"Silent\": 1,\r\n  \"CssTheme\": \"light\",\r\n  \"Silent\": 1\r\n}"},
        EditCase{"LineFeedsBecomeCarriageReturnLineFeeds",
                 "{\n  \"Silent\": 0,\n  \"CssTheme\": \"default\"\n}\n", "CssTheme", "\"dark\"",
                 "{\r\n  \"Silent\": 0,\r\n  \"CssTheme\": \"dark\"\r\n}\r\n"},
        EditCase{"OnlyTheLastClosingBraceCounts", "{\r\n  \"a\": {\r\n  }\r\n}", "Silent", "0",
                 "{\r\n  \"a\": {\r\n  },\r\n  \"Silent\": 0\r\n}"},
        // Only a member of the outer object is the setting: nested members, commented-out
        // lines and a string value that reads like the key stay as they are.
        EditCase{"NestedMemberOfTheSameNameIsLeftAlone",
                 "{\n  \"Silent\": 0,\n  \"Other\": {\n    \"CssTheme\": \"x\"\n  },\n"
                 "  \"CssTheme\": \"light\",\n  \"CustomCssPath\": \"\"\n}\n",
                 "CssTheme", "\"dark\"",
                 "{\r\n  \"Silent\": 0,\r\n  \"Other\": {\r\n    \"CssTheme\": \"x\"\r\n  },\r\n"
                 "  \"CssTheme\": \"dark\",\r\n  \"CustomCssPath\": \"\"\r\n}\r\n"},
        EditCase{
            "KeyInArraysCommentsAndValuesIsLeftAlone",
            "{\r\n  \"List\": [\r\n    \"CssTheme\", {\r\n    \"CssTheme\": \"y\" }\r\n  ],\r\n"
            "  /* was:\r\n  \"CssTheme\": \"z\",\r\n  */\r\n  \"Note\":\r\n    \"CssTheme\",\r\n"
            "  \"CssTheme\": \"light\"\r\n}",
            "CssTheme", "\"dark\"",
            "{\r\n  \"List\": [\r\n    \"CssTheme\", {\r\n    \"CssTheme\": \"y\" }\r\n  ],\r\n"
            "  /* was:\r\n  \"CssTheme\": \"z\",\r\n  */\r\n  \"Note\":\r\n    \"CssTheme\",\r\n"
            "  \"CssTheme\": \"dark\"\r\n}"},
        EditCase{"OnlyANestedMemberMeansTheKeyIsAdded",
                 "{\r\n  \"Other\": {\r\n    \"CssTheme\": \"x\"\r\n  }\r\n}", "CssTheme",
                 "\"dark\"",
                 "{\r\n  \"Other\": {\r\n    \"CssTheme\": \"x\"\r\n  },\r\n"
                 "  \"CssTheme\": \"dark\"\r\n}"},
        EditCase{"NestedClosingBraceTakesNoMember",
                 "{ \"Other\": {\r\n    \"a\": 1\r\n  }\r\n, \"Silent\": 0 }", "CssTheme",
                 "\"dark\"", "{ \"Other\": {\r\n    \"a\": 1\r\n  }\r\n, \"Silent\": 0 }",
                 Report::kNotSaved},
        // Nothing the reader would accept comes of these: the file stays as it was.
        EditCase{"BlankFileIsLeftAsItIs", " \r\n\t", "Silent", "1", " \r\n\t", Report::kNotSaved},
        EditCase{"MissingFileIsNotCreated", std::nullopt, "Silent", "1", "", Report::kNotSaved},
        EditCase{"ByteOrderMarkIsDropped", "\xEF\xBB\xBF{\r\n  \"Silent\": 0\r\n}", "Silent", "1",
                 "{\r\n  \"Silent\": 1\r\n}"}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST(MyOptionsEditing, ReloadsTheSettingsAfterTheRewrite) {
  AppStateGuard state;
  WriteFile(state.Home().SettingsFile(), kDefault);
  InitConfig();
  EXPECT_EQ(GetAutoSilentState(), "OFF");
  testing::internal::CaptureStdout();
  // No InitConfig follows this edit, so the change from OFF to ON below can only come from the
  // edit reloading the file itself.
  AddOrUpdateAppSettings("Silent", "1");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(GetAutoSilentState(), "ON");
  EXPECT_FALSE(SilentMode) << "the field is the caller's to set";
}

TEST(MyOptionsEditing, FailureIsWrittenToStandardOutputEvenWhenSilent) {
  AppStateGuard state;
  WriteFile(state.Home().SettingsFile(), kDefault);
  InitConfig();
  // Silent mode must not swallow the error line of a failed edit, so it is switched on before both
  // failures below.
  SilentMode = true;
  // A value that makes the file invalid JSON: written, but the reload fails.
  testing::internal::CaptureStdout();
  // The edit works on lines and does not check the value, so the file now holds Silent with "1 2",
  // and it is the reload that finds the fault.
  AddOrUpdateAppSettings("Silent", "1 2");
  std::string out = testing::internal::GetCapturedStdout();
  // Only the heading, the error type and the line end are fixed here; the reader's own wording in
  // between is left open.
  EXPECT_TRUE(out.starts_with("writing app settingspelvar::Platform::ConfigurationFormatError: "))
      << out;
  EXPECT_TRUE(out.ends_with("\n"));
  EXPECT_EQ(GetAutoSilentState(), "OFF") << "the settings loaded before stay in force";

  // A settings path in a folder that is not there: no text to edit, and nothing is created.
  SettingsPath = (state.Home().Root() / "missing" / "appsettings.json").string();
  testing::internal::CaptureStdout();
  AddOrUpdateAppSettings("Silent", "1");
  out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(out.starts_with("writing app settingspelvar::MyOptions::SettingNotSavedError: "))
      << out;
  EXPECT_FALSE(std::filesystem::exists(SettingsPath));
}

TEST(MyOptionsDefaults, CreateDefaultConfigReplacesAnyContent) {
  AppStateGuard state;
  // This text is longer than the defaults, so a write that did not truncate the file would leave a
  // tail and fail the comparison.
  WriteFile(state.Home().SettingsFile(),
            "something much longer than the default settings file, "
            "which must be replaced as a whole, not overwritten");
  CreateDefaultConfig();
  EXPECT_EQ(ReadFile(state.Home().SettingsFile()), kDefault);
}

// A settings file's text and what must be visible after loading it. The silent flag is expected
// twice, as the SilentMode field and as the ON or OFF text, because the program offers both.
struct ReadCase {
  const char* name;
  std::string json;
  bool silent;
  const char* autoSilent;
  const char* cssTheme;
  const char* customCssPath;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class MyOptionsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(MyOptionsRead, InitConfigSetsTheFields) {
  AppStateGuard state;
  const ReadCase& read = GetParam();
  // The file must be in place before InitConfig, which would otherwise create one with the
  // defaults and hide the case's text.
  WriteFile(state.Home().SettingsFile(), read.json);
  InitConfig();
  // InitConfig also sets SettingsPath, and later edits go to the file it names.
  EXPECT_EQ(SettingsPath, state.Home().SettingsFile().string());
  EXPECT_EQ(SilentMode, read.silent);
  EXPECT_EQ(GetAutoSilentState(), read.autoSilent);
  EXPECT_EQ(CssTheme, read.cssTheme);
  EXPECT_EQ(CustomCssPath, read.customCssPath);
}

// Only the number 1 and the string "1" switch silent mode on; true, 1.0, 2 and the empty string do
// not. A theme that is empty or an object falls back to "default", yet a name is kept in its own
// case, as with DARK. Comments and a trailing comma are accepted. A number too large for a double,
// 1e400, counts as not silent without spoiling the rest of the file, so the theme beside it is
// still read as light.
INSTANTIATE_TEST_SUITE_P(
    Files, MyOptionsRead,
    testing::Values(
        ReadCase{"Default", kDefault, false, "OFF", "default", ""},
        ReadCase{"SilentNumber", R"({"Silent": 1})", true, "ON", "default", ""},
        ReadCase{"SilentString", R"({"Silent": "1"})", true, "ON", "default", ""},
        ReadCase{"SilentTrue", R"({"Silent": true})", false, "OFF", "default", ""},
        ReadCase{"SilentFloat", R"({"Silent": 1.0})", false, "OFF", "default", ""},
        ReadCase{"SilentTwo", R"({"Silent": 2})", false, "OFF", "default", ""},
        ReadCase{"SilentEmpty", R"({"Silent": ""})", false, "OFF", "default", ""},
        ReadCase{"EmptyObject", "{}", false, "OFF", "default", ""},
        ReadCase{"EmptyThemeIsDefault", R"({"CssTheme": ""})", false, "OFF", "default", ""},
        ReadCase{"ThemeKeptAsWritten", R"({"CssTheme": "DARK"})", false, "OFF", "DARK", ""},
        ReadCase{"NestedThemeIsNone", R"({"CssTheme": {"x": "dark"}})", false, "OFF", "default",
                 ""},
        ReadCase{"CustomPathUnescaped",
                 R"({"CssTheme": "custom", "CustomCssPath": "C:\\css\\my.css"})", false, "OFF",
                 "custom", "C:\\css\\my.css"},
        ReadCase{"KeysAreCaseSensitive", R"({"silent": 1, "csstheme": "dark"})", false, "OFF",
                 "default", ""},
        ReadCase{"TrailingComma", "{\r\n  \"Silent\": 1,\r\n  \"CssTheme\": \"dark\",\r\n}\r\n",
                 true, "ON", "dark", ""},
        ReadCase{"HugeNumber", R"({"Silent": 1e400, "CssTheme": "light"})", false, "OFF", "light",
                 ""},
        ReadCase{"CommentsAreSkipped", "{\n  // on\n  \"Silent\": 1 /* yes */\n}", true, "ON",
                 "default", ""}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(MyOptionsRead, MissingFileIsCreatedWithTheDefaults) {
  AppStateGuard state;
  InitConfig();
  // InitConfig writes the defaults where no file is, and the fields below then hold the same
  // values as that new file.
  EXPECT_EQ(ReadFile(state.Home().SettingsFile()), kDefault);
  EXPECT_FALSE(SilentMode);
  EXPECT_EQ(CssTheme, "default");
}

TEST(MyOptionsRead, BrokenFileGivesTheDefaultsAndAnErrorLine) {
  AppStateGuard state;
  // Only the closing brace is missing. Both members are complete before the text breaks off, so
  // the checks below show that nothing is taken from a file that fails to parse.
  const std::string broken = "{\"Silent\": 1, \"CssTheme\": \"dark\"";
  WriteFile(state.Home().SettingsFile(), broken);
  testing::internal::CaptureStderr();
  InitConfig();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(err.starts_with("! Error The file is corrupted, not accessible or of wrong format: " +
                              state.Home().SettingsFile().string() + "\n"))
      << err;
  EXPECT_FALSE(SilentMode);
  EXPECT_EQ(CssTheme, "default");
  EXPECT_EQ(GetAutoSilentState(), "OFF");
  // A broken file is kept as the user left it, not replaced by the defaults, so it can still be
  // repaired by hand.
  EXPECT_EQ(ReadFile(state.Home().SettingsFile()), broken);
}

TEST(MyOptionsRead, WithoutAProgramFolderNothingIsWritten) {
  AppStateGuard state;
  // With the program folder absent there is nowhere to create the defaults. That counts as no
  // error: standard error stays empty, the folder is not made, and the theme is still "default".
  MyInit::AppDir = (state.Home().Root() / "absent").string();
  testing::internal::CaptureStderr();
  InitConfig();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(std::filesystem::exists(state.Home().Root() / "absent"));
  EXPECT_EQ(CssTheme, "default");
}

// A theme name as it could stand in the settings, the locale to compare it in, and the text shown
// to the user.
struct ThemeCase {
  const char* theme;
  const char* customCssPath;
  const char* culture;  // LC_ALL
  const char* shown;
};

// These cases have no name field, so a failure shows the theme together with its locale, the pair
// that decides the result.
void PrintTo(const ThemeCase& c, std::ostream* out) {
  *out << '"' << c.theme << "\" in " << c.culture;
}

class MyOptionsTheme : public testing::TestWithParam<ThemeCase> {};

TEST_P(MyOptionsTheme, DisplayName) {
  const ThemeCase& theme = GetParam();
  // LC_ALL takes precedence over LANG and the single LC_ variables, so the case's locale holds
  // whatever the machine is set to.
  ScopedVariable culture("LC_ALL", theme.culture);
  CssTheme = theme.theme;
  CustomCssPath = theme.customCssPath;
  EXPECT_EQ(GetCssThemeState(), theme.shown);
  // No AppStateGuard is held here, so the two fields are emptied by hand. A failed EXPECT does not
  // leave the test, so these lines are still reached.
  CssTheme.clear();
  CustomCssPath.clear();
}

// The theme is compared after lower-casing it by the rules of the locale, and an unknown or empty
// name shows the default. A custom theme shows only the file name, so /home/me/css/my.css gives
// "Custom (my.css)", and with no path the brackets stay empty.
INSTANTIATE_TEST_SUITE_P(
    Themes, MyOptionsTheme,
    testing::Values(ThemeCase{"light", "", "C", "Light"},
                    ThemeCase{"LIGHT", "", "en_US.UTF-8", "Light"},
                    ThemeCase{"Dark", "", "C", "Dark"},
                    ThemeCase{"custom", "/home/me/css/my.css", "C", "Custom (my.css)"},
                    ThemeCase{"CUSTOM", "", "C", "Custom ()"},
                    ThemeCase{"default", "", "C", "Default (embedded)"},
                    ThemeCase{"", "", "C", "Default (embedded)"},
                    ThemeCase{"neon", "", "C", "Default (embedded)"},
                    // Turkish lower-cases "I" to dotless "ı": "LIGHT" is no longer "light".
                    ThemeCase{"LIGHT", "", "tr_TR.UTF-8", "Default (embedded)"},
                    ThemeCase{"light", "", "tr_TR.UTF-8", "Light"}),
    [](const testing::TestParamInfo<ThemeCase>& info) {
      // GoogleTest needs unique names of letters, digits and underscores. The index makes them
      // unique, and other characters are dropped: LIGHT in en_US.UTF-8 becomes
      // Case1_LIGHTenUSUTF8, and the empty theme becomes Case6_C.
      std::string name = "Case" + std::to_string(info.index) + "_";
      for (const char* text : {info.param.theme, info.param.culture}) {
        for (const char* c = text; *c != '\0'; ++c) {
          // The cast is needed because std::isalnum is undefined for negative values other than
          // EOF, which a plain char can hold for bytes above 127.
          if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        }
      }
      return name;
    });

// One choice of style sheet: the theme and custom file going in, then both output streams and the
// returned text. The path and the file vary separately, so a path can be set while nothing lies
// there.
struct CssCase {
  const char* name;
  const char* theme;
  std::optional<std::string> file;  // the custom style sheet's bytes; none: no file
  bool pathEmpty;
  std::string out;  // after the searching line; {} stands for the custom path
  std::string err;
  // No value means that GetCssContent returns no text and the default applies, which is not the
  // same as an empty style sheet.
  std::optional<std::string> css;  // "<light>" and "<dark>" stand for the embedded themes
};

void PrintTo(const CssCase& c, std::ostream* out) { *out << c.name; }

class MyOptionsCss : public testing::TestWithParam<CssCase> {};

TEST_P(MyOptionsCss, ChoosesTheStyleSheetOfTheRun) {
  AppStateGuard state;
  const CssCase& c = GetParam();
  // The blank in the file name makes sure that the path is used and printed whole.
  const std::string path = (state.Home().Root() / "my style.css").string();
  if (c.file) WriteFile(path, *c.file);
  CssTheme = c.theme;
  CustomCssPath = c.pathEmpty ? "" : path;
  // Puts the temporary path, known only at run time, in place of each {} in the expected output.
  // The search goes on from the start of the inserted path, so that path must not contain {}
  // itself.
  auto withPath = [&](std::string text) {
    for (std::size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at)) {
      text.replace(at, 2, CustomCssPath);
    }
    return text;
  };
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::optional<std::string> css = GetCssContent();
  // The searching line comes first for every theme, so it is added here once and the table lists
  // only what follows it.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Searching CSS files in: embedded resources/filesystem\n" + withPath(c.out));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), withPath(c.err));
  std::optional<std::string> expected = c.css;
  // An optional without a value compares unequal to any text, so the cases that expect none pass
  // both replacements untouched. The marked ones are read from the resource files, so a change to
  // a theme needs no change here.
  if (expected == "<light>")
    expected = ReadFile(PELVAR_TEST_DATA_DIR "/../../app/resources/light.css");
  if (expected == "<dark>")
    expected = ReadFile(PELVAR_TEST_DATA_DIR "/../../app/resources/dark.css");
  // Optionals are compared, so an empty style sheet and no style sheet are told apart, as
  // CustomEmpty requires.
  EXPECT_EQ(css, expected);
}

// Theme names match in any case, and a custom path counts only for the custom theme: Unknown has
// both a path and a file, yet neither is looked at. A custom file that cannot be used gives an
// error line and then the default, not a failed run. In CustomUtf16 the length 8 is spelled out
// because the text holds zero bytes: two for the byte order mark and two for each of p, { and },
// which decode to "p{}".
INSTANTIATE_TEST_SUITE_P(
    Themes, MyOptionsCss,
    testing::Values(CssCase{"Light", "light", std::nullopt, true,
                            "Using CSS:  light.css\nLoaded CSS: light\n", "", "<light>"},
                    CssCase{"DarkCapitals", "DARK", std::nullopt, true,
                            "Using CSS:  dark.css\nLoaded CSS: dark\n", "", "<dark>"},
                    CssCase{"Custom", "custom", "p { margin: 0; }\n", false,
                            "Checking CSS: {}\nCSS file found: {}\n", "", "p { margin: 0; }\n"},
                    CssCase{"CustomUtf16", "Custom", std::string("\xFF\xFEp\0{\0}\0", 8), false,
                            "Checking CSS: {}\nCSS file found: {}\n", "", "p{}"},
                    // An empty style sheet is still a style sheet for the run's "CSS: " line.
                    CssCase{"CustomEmpty", "custom", "", false,
                            "Checking CSS: {}\nCSS file found: {}\n", "", ""},
                    CssCase{"CustomMissing", "custom", std::nullopt, false,
                            "Checking CSS: {}\nUsing default embedded CSS\n",
                            "! Error Custom CSS path is invalid or empty: {}\n", std::nullopt},
                    CssCase{"CustomWithoutPath", "custom", std::nullopt, true,
                            "Checking CSS: \nUsing default embedded CSS\n",
                            "! Error Custom CSS path is invalid or empty: \n", std::nullopt},
                    CssCase{"Default", "default", std::nullopt, true,
                            "Using default embedded CSS\n", "", std::nullopt},
                    CssCase{"Unknown", "neon", "p {}", false, "Using default embedded CSS\n", "",
                            std::nullopt}),
    [](const testing::TestParamInfo<CssCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pelvar::Testing
