/*
 * Runs a table of names and patterns through MatchesWildcard and compares each result with the
 * expected one.
 */
#include <gtest/gtest.h>

#include "app/platform/FolderListing.h"

namespace pelvar::Testing {
namespace {

using Platform::MatchesWildcard;

TEST(FolderListingWildcard, WindowsRules) {
  // Case is ignored beyond ASCII too, ? takes exactly one character whatever its byte length, and
  // * may take none, so "*.md" matches ".md". "*.*" matches even "README", which has no dot, while
  // "*." does not.
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"notes.md", "*.md", true},
      {"NOTES.MD", "*.md", true},
      {"notes.mdx", "*.md", false},
      {"notes.md.bak", "*.md", false},
      {"a.b.md", "*.md", true},
      {".md", "*.md", true},
      {"a.md", "?.md", true},
      {"ab.md", "?.md", false},
      {".md", "?.md", false},
      {"\xC3\xA9.md", "?.md", true},                           // one character, two bytes
      {"\xC3\x89T\xC3\x89.MD", "\xC3\xA9t\xC3\xA9.md", true},  // É matches é
      {"README", "*.*", true},
      {"README", "*", true},
      {"README", "*.", false},
      {"abc", "a*c", true},
      {"abbbc", "a*b*c", true},
      {"abc", "a*b", false},
      {"abc", "*b*", true},
      {"abc", "abc*", true},
      {"abc", "abc?", false},
      {"x", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

}  // namespace
}  // namespace pelvar::Testing
