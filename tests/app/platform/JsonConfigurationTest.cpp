/*
 * Checks how JSON text becomes a flat set of colon-separated keys with text values, which input is
 * refused, and how a line scanner places each line start within the document. Parse works on text
 * and Load reads a file from a folder; both report bad JSON as ConfigurationFormatError, and Load
 * puts the file's path in front of the message. A file that cannot be read is a filesystem_error
 * instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/platform/JsonConfiguration.h"
#include "tests/app/PelvarProcess.h"

namespace pelvar::Testing {
namespace {

using Platform::ConfigurationFormatError;
using Platform::JsonConfiguration;

TEST(JsonConfigurationView, ValuesAsText) {
  // Numbers keep their spelling, so 1.50 does not become 1.5 and 18446744073709551615 loses no
  // digits. Array elements get their index as a key part, null becomes empty text, and the last of
  // two equal keys wins.
  JsonConfiguration view = JsonConfiguration::Parse(R"({
    "int": 12, "negative": -3, "big": 18446744073709551615, "float": 1.50, "exp": 1e3,
    "string": "a \"quoted\" \\ text", "true": true, "false": false, "null": null,
    "nested": {"inner": {"deep": "x"}, "list": [1, {"k": "v"}, [7]]},
    "empty": {}, "later": 1, "later": 2
  })");
  const std::pair<const char*, const char*> expected[] = {{"int", "12"},
                                                          {"negative", "-3"},
                                                          {"big", "18446744073709551615"},
                                                          {"float", "1.50"},
                                                          {"exp", "1e3"},
                                                          {"string", "a \"quoted\" \\ text"},
                                                          {"true", "true"},
                                                          {"false", "false"},
                                                          {"null", ""},
                                                          {"nested:inner:deep", "x"},
                                                          {"nested:list:0", "1"},
                                                          {"nested:list:1:k", "v"},
                                                          {"nested:list:2:0", "7"},
                                                          {"later", "2"}};
  for (const auto& [key, value] : expected) {
    ASSERT_TRUE(view.Get(key).has_value()) << key;
    EXPECT_EQ(*view.Get(key), value) << key;
  }
  // Objects have no value of their own, and case matters: "Int" does not find "int".
  for (const char* missing : {"nested", "nested:inner", "empty", "Int", "absent", ""}) {
    EXPECT_FALSE(view.Get(missing).has_value()) << missing;
  }
}

TEST(JsonConfigurationView, RejectsWhatIsNotAJsonObject) {
  // One trailing comma is forgiven, but a doubled or leading one is not, nor are numbers outside
  // the JSON grammar such as 01, 1. and .5.
  for (const char* json : {"", "  ", "[1, 2]", "3", "\"text\"", "{\"a\": 1,,}", "{,\"a\": 1}",
                           "{\"a\": 1} x", "{\"a\" 1}", "{'a': 1}", "{\"a\": 01}", "{\"a\": 1.}",
                           "{\"a\": -}", "{\"a\": .5}", "{\"a\": 1e}"}) {
    EXPECT_THROW(JsonConfiguration::Parse(json), ConfigurationFormatError) << json;
  }
}

// What a hand edit leaves: a comma before a closing bracket (even with a comment between), and
// numbers of any size, each read as written.
TEST(JsonConfigurationView, ForgivesTrailingCommasAndKeepsEveryNumbersText) {
  // The comma and brace inside the string "a, }" are text and must survive the tolerance for
  // trailing commas.
  JsonConfiguration view = JsonConfiguration::Parse(
      "{\"huge\": 1e400, \"tiny\": -1E-400, \"zero\": -0, \"list\": [1, 2, ], \"text\": \"a, }\",\n"
      "  \"last\": 5, // gone\n}");
  const std::pair<const char*, const char*> expected[] = {
      {"huge", "1e400"}, {"tiny", "-1E-400"}, {"zero", "-0"}, {"list:0", "1"},
      {"list:1", "2"},   {"text", "a, }"},    {"last", "5"}};
  for (const auto& [key, value] : expected) {
    ASSERT_TRUE(view.Get(key).has_value()) << key;
    EXPECT_EQ(*view.Get(key), value) << key;
  }
  // The comma after 2 adds no empty element.
  EXPECT_FALSE(view.Get("list:2").has_value());
}

// Strings, comments and brackets carry over from line to line.
TEST(JsonConfigurationLines, PlaceOfEachLineStart) {
  using enum Platform::JsonLinePlace;
  // Each pair gives a line and the place where it starts, as left by the lines before. After "b" a
  // member is due, because the escaped quote keeps the string open and its brace and slashes do
  // not count. The line with "f" starts inside a comment, and the 3 starts after a colon, so no
  // member is due there. The unclosed string at "h" runs on into the next line, whose first quote
  // ends it.
  const std::pair<std::string, Platform::JsonLinePlace> lines[] = {
      {"// head", kElsewhere},
      {"{ \"a\": 1,", kElsewhere},
      {"  \"b\": \"x\\\" { // [\",", kMemberDue},
      {"  \"c\": { \"d\": [", kMemberDue},
      {"    1, {", kElsewhere},
      {"  }]},", kElsewhere},
      {"  /* \"e\": 1, {", kMemberDue},
      {"  \"f\": 2 */ \"g\":", kElsewhere},
      {"    3", kInTopObject},
      {"  , \"h\": \"cut", kInTopObject},
      {"  \"i\": 4\"", kElsewhere},
      {"}", kInTopObject},
      {"", kElsewhere},
  };
  std::vector<std::string> text;
  for (const auto& [line, place] : lines) text.push_back(line);
  const std::vector<Platform::JsonLinePlace> places = Platform::JsonLinePlaces(text);
  ASSERT_EQ(places.size(), text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(places[i], lines[i].second) << i << ": " << text[i];
  }
}

TEST(JsonConfigurationLoad, ReadsTheFileFromTheBaseFolder) {
  TempHome home;
  // Load skips the UTF-8 byte order mark in front of the brace.
  WriteFile(home.Root() / "appsettings.json", "\xEF\xBB\xBF{\"Silent\": 1}");
  EXPECT_EQ(JsonConfiguration::Load(home.Root(), "appsettings.json").Get("Silent"), "1");

  WriteFile(home.Root() / "bad.json", "{\"Silent\": }");
  // A try block rather than EXPECT_THROW, since the message is checked as well as the type.
  try {
    JsonConfiguration::Load(home.Root(), "bad.json");
    FAIL() << "no error";
  } catch (const ConfigurationFormatError& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with((home.Root() / "bad.json").string() + ": "))
        << error.what();
  }
  EXPECT_THROW(JsonConfiguration::Load(home.Root(), "missing.json"),
               std::filesystem::filesystem_error);
  std::filesystem::create_directories(home.Root() / "folder.json");
  EXPECT_THROW(JsonConfiguration::Load(home.Root(), "folder.json"),
               std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace pelvar::Testing
