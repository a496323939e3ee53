#pragma once

// What the cross-family tables share: each takes a row for every keyword of
// `MarkdownExtensions::Keywords()`, or the keyword in its list of those without one, and fails
// for a keyword in neither (or in both).

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "engine/MarkdownExtensions.h"

namespace ZarodorTests {

/// Whether `list` holds `keyword`.
inline bool Holds(std::span<const std::string_view> list, std::string_view keyword) {
  return std::find(list.begin(), list.end(), keyword) != list.end();
}

/// Whether `keyword` is one of the '+'-separated keywords of `keywords`.
inline bool NamesKeyword(std::string_view keywords, std::string_view keyword) {
  for (std::size_t at = 0; at <= keywords.size();) {
    const std::size_t plus = std::min(keywords.find('+', at), keywords.size());
    if (keywords.substr(at, plus - at) == keyword) return true;
    at = plus + 1;
  }
  return false;
}

/// The keywords that only switch on other keywords' families, which have rows of their own.
inline constexpr std::string_view kKeywordsOfOtherFamilies[] = {"advanced"};

/// The keywords a table covers: all but `kKeywordsOfOtherFamilies`.
inline std::vector<std::string_view> TableKeywords() {
  std::vector<std::string_view> keywords = Zarodor::MarkdownExtensions::Keywords();
  std::erase_if(keywords,
                [](std::string_view keyword) { return Holds(kKeywordsOfOtherFamilies, keyword); });
  return keywords;
}

/// Expects `keyword` to have a row or to stand in `none`, not both.
inline void ExpectRowOrNone(std::string_view keyword, bool hasRow,
                            std::span<const std::string_view> none) {
  EXPECT_NE(hasRow, Holds(none, keyword))
      << keyword << ": a row, or the table's list of keywords without one";
}

}  // namespace ZarodorTests
