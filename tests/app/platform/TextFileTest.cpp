/*
 * Checks that text files are decoded to UTF-8 by their byte order mark, that malformed input turns
 * into U+FFFD instead of failing, and that writing replaces a file's content byte for byte. Every
 * test works in its own TempHome. File system errors are expected as exceptions, unlike decoding
 * errors.
 */
#include <gtest/gtest.h>

#include "app/platform/TextFile.h"
#include "tests/app/PelvarProcess.h"

namespace pelvar::Testing {
namespace {

using Platform::DecodeText;
using Platform::ReadAllText;
using Platform::WriteAllText;

TEST(TextFileRead, ByteOrderMarksChooseTheEncoding) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded zero bytes, which a plain C string would end at. The literals
  // are split after a mark because a hex escape takes in every hex digit that follows, and "caf"
  // is three of them. The UTF-32 little-endian mark begins with the UTF-16 one (FF FE), so the
  // longer mark has to be recognised first.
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

TEST(TextFileRead, IllFormedTextBecomesReplacementCharacters) {
  using namespace std::string_literals;
  const std::string r = "\xEF\xBF\xBD";
  // F0 9F 98 is the start of a valid sequence and gives one replacement, while ED cannot be
  // followed by A0, so ED A0 80 gives three.
  const std::pair<std::string, std::string> cases[] = {
      // Each maximal ill-formed UTF-8 subsequence is one U+FFFD.
      {"a\x80z", "a" + r + "z"},
      {"a\xC3z", "a" + r + "z"},
      {"a\xE4\xB8z", "a" + r + "z"},
      {"a\xF0\x9F\x98z", "a" + r + "z"},
      {"a\xED\xA0\x80z", "a" + r + r + r + "z"},
      {"a\xC0\xAFz", "a" + r + r + "z"},
      {"a\xF5\x80z", "a" + r + r + "z"},
      {"\xEF\xBB\xBF\xFFz", r + "z"},
      {"end\xE4", "end" + r},
      // Faults past long ASCII runs, inside and at the end of the runs' eight-byte steps.
      {"abcdefgh\x80", "abcdefgh" + r},
      {"abcdefghi\xC3z", "abcdefghi" + r + "z"},
      {"abcdefg\xC3\xA9"
       "opqrstuvwxyz\xE4\xB8",
       "abcdefg\xC3\xA9"
       "opqrstuvwxyz" +
           r},
      // An unpaired surrogate, a lone odd byte and a value past U+10FFFF in the marked forms.
      {"\xFF\xFE"
       "a\0\x00\xD8z\0"s,
       "a" + r + "z"},
      {"\xFE\xFF\0a\xDC\x00\0z"s, "a" + r + "z"},
      {"\xFF\xFE"
       "a\0z"s,
       "a" + r},
      {"\xFF\xFE\0\0"
       "a\0\0\0\0\0\x11\0z\0\0\0"s,
       "a" + r + "z"},
  };
  TempHome home;
  int i = 0;
  for (const auto& [bytes, text] : cases) {
    const std::filesystem::path path = home.Root() / std::to_string(i++);
    WriteFile(path, bytes);
    // The counter has already moved on, so the case stored in file "0" is reported as 1.
    EXPECT_EQ(ReadAllText(path), text) << i;
    EXPECT_EQ(DecodeText(bytes), text) << i;
  }
  // Well-formed text comes through as it is, U+0000 and U+FFFD included.
  const std::string wellFormed = "a\0b\xEF\xBF\xBD\xF4\x8F\xBF\xBF"s;
  // F4 8F BF BF is U+10FFFF, the highest code point, so the upper limit itself must be accepted.
  WriteFile(home.Root() / "ok", wellFormed);
  EXPECT_EQ(ReadAllText(home.Root() / "ok"), wellFormed);
}

TEST(TextFileRead, FailuresThrow) {
  TempHome home;
  EXPECT_THROW(ReadAllText(home.Root() / "missing"), std::filesystem::filesystem_error);
  // A directory exists but has no text to read, and must throw rather than give an empty string.
  EXPECT_THROW(ReadAllText(home.Root()), std::filesystem::filesystem_error);
}

TEST(TextFileWrite, ReplacesTheContent) {
  TempHome home;
  // The old content is longer than the new, so a write that did not truncate would leave a visible
  // tail.
  WriteFile(home.Root() / "f", "a much longer old content");
  WriteAllText(home.Root() / "f", "new\r\n");
  EXPECT_EQ(ReadFile(home.Root() / "f"), "new\r\n");
  // A missing parent folder is an error; it is not created on the way.
  EXPECT_THROW(WriteAllText(home.Root() / "no" / "f", "x"), std::filesystem::filesystem_error);
}

// Through a link the file it names is replaced, and the link stays.
TEST(TextFileWrite, FollowsALink) {
  TempHome home;
  WriteFile(home.Root() / "real" / "f", "old");
  std::filesystem::create_symlink(home.Root() / "real" / "f", home.Root() / "link");
  WriteAllText(home.Root() / "link", "new");
  // Renaming a temporary file over the given path would turn the link into a regular file and
  // leave the target old.
  EXPECT_TRUE(std::filesystem::is_symlink(home.Root() / "link"));
  EXPECT_EQ(ReadFile(home.Root() / "real" / "f"), "new");
}

}  // namespace
}  // namespace pelvar::Testing
