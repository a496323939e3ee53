#pragma once

// Every keyword of the engine as one `--extensions` value: the widest pipeline, which the fuzzer
// (through `md2html --list-extensions`) and the fuzz regression test run. Derived from the
// engine's keyword table, so a new family is fuzzed as soon as it has a keyword.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MarkdownExtensions.h"

namespace ZarodorTests {

/// The engine's keywords joined with '+' in their documented order, but the variants first: a
/// keyword "X-Y" where Y is a keyword too (gfm-pipetables) sets the options of Y's family, and
/// `advanced` and Y add that family with defaults only while it is absent, so the variant's
/// options are kept only when it comes before them.
inline std::string EveryKeyword() {
  const std::vector<std::string_view> keywords = Zarodor::MarkdownExtensions::Keywords();
  const auto isVariant = [&keywords](std::string_view keyword) {
    const std::size_t dash = keyword.find('-');
    return dash != std::string_view::npos &&
           std::find(keywords.begin(), keywords.end(), keyword.substr(dash + 1)) != keywords.end();
  };
  std::string every;
  for (const bool variants : {true, false}) {
    for (const std::string_view keyword : keywords) {
      if (isVariant(keyword) != variants) continue;
      if (!every.empty()) every += '+';
      every += keyword;
    }
  }
  return every;
}

}  // namespace ZarodorTests
