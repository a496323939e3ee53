// The white-space reads of table cells give the slice's own answers.

#include <gtest/gtest.h>

#include <string>

#include "engine/extensions/tables/TableHelper.h"
#include "engine/helpers/StringSlice.h"

namespace ZarodorTests {
namespace {

using Zarodor::Extensions::Tables::TableHelper;
using Zarodor::Helpers::StringSlice;

// Texts with ASCII and non-ASCII white space (no-break space, ideographic space, a lone lead
// byte), cut at every start and end, including empty and reversed ranges.
TEST(TableHelperTest, WhiteSpaceReadsAgreeWithTheSlice) {
  const std::string texts[] = {
      "",           "   ",    " a b \t", "a\xC2\xA0", "\xC2\xA0 \xE3\x80\x80", " x \xE3\x80\x80 \t",
      "\xC3\xA9  ", "  \xC2", "a\n\r ",
  };
  for (const std::string& text : texts) {
    const int size = static_cast<int>(text.size());
    for (int start = 0; start <= size; ++start) {
      for (int end = start - 2; end < size; ++end) {
        const StringSlice slice(text, start, end);
        EXPECT_EQ(TableHelper::IsEmptyOrWhitespace(slice), slice.IsEmptyOrWhitespace())
            << text << " " << start << " " << end;
        StringSlice expected = slice;
        expected.TrimEnd();
        StringSlice trimmed = slice;
        TableHelper::TrimEnd(trimmed);
        EXPECT_EQ(trimmed.Start, expected.Start) << text << " " << start << " " << end;
        EXPECT_EQ(trimmed.End, expected.End) << text << " " << start << " " << end;
      }
    }
  }
}

}  // namespace
}  // namespace ZarodorTests
