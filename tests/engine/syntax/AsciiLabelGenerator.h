#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZarodorTests {

/// Pairs of printable-ASCII labels of the kinds that stress label comparison: random
/// characters, words between runs of spaces, punctuation, and short texts over a tiny alphabet
/// (which collide often). The second label of a pair is the first with its case changed, a
/// space added, a character dropped or replaced, the same text, or an unrelated label, so that
/// equal and nearly equal labels meet. The same seed gives the same pairs.
inline std::vector<std::pair<std::string, std::string>> GenerateAsciiLabelPairs(std::uint32_t seed,
                                                                                int count) {
  static constexpr std::string_view kPunctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  static constexpr std::string_view kTiny = "aAbB -_";
  std::mt19937 random(seed);
  const auto below = [&random](std::size_t n) {
    return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
  };
  const auto printable = [&below] { return static_cast<char>(0x20 + below(95)); };
  const auto flipCase = [](char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
  };

  const auto makeBase = [&]() {
    std::string label;
    switch (below(4)) {
      case 0:
        for (std::size_t n = below(17); n > 0; --n) label.push_back(printable());
        break;
      case 1:
        for (std::size_t words = 1 + below(4); words > 0; --words) {
          label.append(below(3), ' ');
          for (std::size_t n = 1 + below(8); n > 0; --n) {
            label.push_back(static_cast<char>((below(2) == 0 ? 'a' : 'A') + below(26)));
          }
          label.append(below(3), ' ');
        }
        break;
      case 2:
        for (std::size_t n = 1 + below(10); n > 0; --n) {
          label.push_back(below(2) == 0 ? kPunctuation[below(kPunctuation.size())]
                                        : static_cast<char>('a' + below(26)));
        }
        break;
      default:
        for (std::size_t n = 1 + below(4); n > 0; --n) label.push_back(kTiny[below(kTiny.size())]);
        break;
    }
    return label;
  };

  std::vector<std::pair<std::string, std::string>> pairs;
  pairs.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::string base = makeBase();
    std::string other = base;
    switch (below(7)) {
      case 0:
        for (char& c : other) c = below(2) == 0 ? flipCase(c) : c;
        break;
      case 1:
        for (char& c : other) c = flipCase(c);
        break;
      case 2:
        other.insert(below(other.size() + 1), 1, ' ');
        break;
      case 3:
        if (!other.empty()) other.erase(below(other.size()), 1);
        break;
      case 4:
        if (!other.empty()) other[below(other.size())] = printable();
        break;
      case 5:
        break;
      default:
        other = makeBase();
        break;
    }
    pairs.emplace_back(std::move(base), std::move(other));
  }
  return pairs;
}

}  // namespace ZarodorTests
