/*
 * Checks IsScheme against a table: accepted rows start with an ASCII letter, then use letters,
 * digits, '+', '.' or '-'; empty text, a leading digit, slashes and non-ASCII bytes are refused.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "engine/helpers/UriEncoding.h"

namespace ZarodorTests {
namespace {

using Zarodor::Helpers::UriEncoding;

TEST(UriEncodingTest, IsScheme) {
  const std::pair<std::string_view, bool> cases[] = {
      {"http", true}, {"x", true},   {"a+b.c-d9", true}, {"", false},
      {"1a", false},  {"a/", false}, {"/a/http", false}, {"\xc3\xa4x", false},
  };
  for (const auto& [text, isScheme] : cases) {
    EXPECT_EQ(UriEncoding::IsScheme(text), isScheme) << text;
  }
}

}  // namespace
}  // namespace ZarodorTests
