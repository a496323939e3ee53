#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/platform/HtmlEncoding.h"

namespace pelvar::Testing {
namespace {

using Platform::HtmlEncode;

TEST(HtmlEncode, SpecialAndLatin1AndAstralCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain notes-1_x", "plain notes-1_x"},
      {"<a href=\"x\">R&D's</a>", "&lt;a href=&quot;x&quot;&gt;R&amp;D&#39;s&lt;/a&gt;"},
      {"&amp;", "&amp;amp;"},
      // U+009F stays, U+00A0 (no-break space) and U+00FF are references, U+0100 stays.
      {"\xC2\x9F|\xC2\xA0|\xC3\xA9|\xC3\xBF|\xC4\x80", "\xC2\x9F|&#160;|&#233;|&#255;|\xC4\x80"},
      {"\xE4\xB8\xAD \xEF\xBF\xBF", "\xE4\xB8\xAD \xEF\xBF\xBF"},
      {"\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", "&#128512; &#1114111;"},
      // Ill-formed UTF-8 (what an unpaired surrogate becomes here): one U+FFFD per maximal part.
      {"a\xED\xA0\x80z", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"},
      {"a\xF0\x9F\x98", "a\xEF\xBF\xBD"},
      {"\xFF<", "\xEF\xBF\xBD&lt;"},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(HtmlEncode(text), encoded) << text;
}

}  // namespace
}  // namespace pelvar::Testing
