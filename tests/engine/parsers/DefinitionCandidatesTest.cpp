#include <gtest/gtest.h>

#include <string_view>

#include "engine/parsers/DefinitionCandidates.h"

namespace ZarodorTests {
namespace {

using Zarodor::Parsers::DefinitionCandidates;

// Whether a definition of a label may still follow a place: only where a "]:" that may end an
// equal label stands at or after it.
TEST(DefinitionCandidatesTest, ALabelMayBeDefinedOnlyWhereAnEqualOneMayEnd) {
  const struct {
    std::string_view Source;
    std::string_view Label;
    std::size_t ReadTo;
    bool May;
  } cases[] = {
      {"[Foo  Bar]: /u\n", "foo bar", 0, true},
      {"[Foo  Bar]: /u\n", "foo bar", 10, false},  // read already
      {"[foo]: /u\n", "food", 0, false},
      {"[\xE1\xBA\x9E]: /u\n", "ss", 0, true},       // full case folding
      {"> [foo\n> bar]: /u\n", "foo bar", 0, true},  // a quote's later line
      {"a \\[b]: c\n", "other", 0, true},            // no label start found: any label
      {"x]: y\n", "other", 0, true},
      {"List[Node]]:\n", "node", 0, false},  // no label ends at "]]:"
      {"[a\\]b]: /u\n", "a\\]b", 0, true},   // an escaped bracket in the label
      {"text [foo] and more\n", "foo", 0, false},
      // Only container marks may stand before a definition's label on its line.
      {"  [foo]: /u\n", "foo", 0, true},
      {"> - 1. [foo]: /u\n", "foo", 0, true},
      {"10) [foo]: /u\n", "foo", 0, true},
      {"x\n\t*\t[foo]: /u\n", "foo", 0, true},
      {"{ [key: string]: any }\n", "key: string", 0, false},
      {"see [foo]: it\n", "foo", 0, false},
      {"`[foo]: /u`\n", "foo", 0, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Source);
    DefinitionCandidates candidates(test.Source);
    candidates.ReadUpTo(test.ReadTo);
    EXPECT_EQ(candidates.MayDefine(test.Label), test.May);
  }
}

}  // namespace
}  // namespace ZarodorTests
