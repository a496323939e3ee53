#pragma once

// The unique words that the random-document tests give every piece of content, found again in
// the output.

#include <cctype>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace ZarodorTests {

/// Whether a token must stand as a word of its own or may touch other letters (a subscript
/// written right after a word is read as part of it).
enum class TokenBounds { Word, Anywhere };

/// The tokens of `text` made of `prefix` and one or more digits, in order; with
/// `TokenBounds::Word`, only those with no letter, digit or '_' on either side.
inline std::vector<std::string> TokensOf(std::string_view text, std::string_view prefix,
                                         TokenBounds bounds = TokenBounds::Word) {
  const auto isWord = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  };
  std::vector<std::string> tokens;
  for (std::size_t at = text.find(prefix); at != std::string_view::npos;
       at = text.find(prefix, at + 1)) {
    const bool word = bounds == TokenBounds::Word;
    if (word && at > 0 && isWord(text[at - 1])) continue;
    std::size_t end = at + prefix.size();
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) end++;
    if (end == at + prefix.size()) continue;
    if (word && end < text.size() && isWord(text[end])) continue;
    tokens.emplace_back(text.substr(at, end - at));
  }
  return tokens;
}

/// Repeatable choices for the random-document tests: the same seed writes the same document.
class SeededChoices {
 public:
  explicit SeededChoices(unsigned seed) : random_(seed) {}

  /// One of 0 to `count` - 1.
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  /// True `percent` times in a hundred.
  bool Chance(int percent) { return Pick(100) < percent; }

 private:
  std::mt19937 random_;
};

}  // namespace ZarodorTests
