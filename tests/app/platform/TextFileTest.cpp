#include <gtest/gtest.h>

#include "../PelvarProcess.h"
#include "app/platform/TextFile.h"

namespace pelvar::Platform {
namespace {

using Testing::ReadFile;
using Testing::TempHome;
using Testing::WriteFile;

TEST(TextFileRead, ByteOrderMarksChooseTheEncoding) {
  using namespace std::string_literals;
  const std::pair<const char*, std::string> cases[] = {
      {"none", "caf\xC3\xA9 \xE4\xB8\xAD"s},
      {"utf8",
       "\xEF\xBB\xBF"
       "caf\xC3\xA9 \xE4\xB8\xAD"s},
      {"utf16le",
       "\xFF\xFE"
       "c\0a\0f\0\xE9\0 \0\x2D\x4E"s},
      {"utf16be",
       "\xFE\xFF"
       "\0c\0a\0f\0\xE9\0 \x4E\x2D"s},
      {"utf32le",
       "\xFF\xFE\0\0"
       "c\0\0\0a\0\0\0f\0\0\0\xE9\0\0\0 \0\0\0\x2D\x4E\0\0"s},
      {"utf32be",
       "\0\0\xFE\xFF"
       "\0\0\0c\0\0\0a\0\0\0f\0\0\0\xE9\0\0\0 \0\0\x4E\x2D"s}};
  TempHome home;
  for (const auto& [name, bytes] : cases) {
    WriteFile(home.Root() / name, bytes);
    EXPECT_EQ(ReadAllText(home.Root() / name), "caf\xC3\xA9 \xE4\xB8\xAD") << name;
  }
}

TEST(TextFileRead, FailuresThrow) {
  TempHome home;
  EXPECT_THROW(ReadAllText(home.Root() / "missing"), std::filesystem::filesystem_error);
  EXPECT_THROW(ReadAllText(home.Root()), std::filesystem::filesystem_error);
}

TEST(TextFileWrite, ReplacesTheContent) {
  TempHome home;
  WriteFile(home.Root() / "f", "a much longer old content");
  WriteAllText(home.Root() / "f", "new\r\n");
  EXPECT_EQ(ReadFile(home.Root() / "f"), "new\r\n");
  EXPECT_THROW(WriteAllText(home.Root() / "no" / "f", "x"), std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace pelvar::Platform
