#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/helpers/CharacterMap.h"
#include "engine/helpers/OrderedList.h"
#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Parsers {

/// A pipeline's parser list, indexed by opening character.
///
/// Built once from an ordered list of parsers, whose ownership it takes: each parser is
/// initialised and numbered (`Index`), `ParsersByChar` maps each opening character to the
/// parsers that declare it (in list order) and `GlobalParsers` holds those that declare none.
/// The list is then only read, by any number of parses at once. (The list operations inherited
/// from `OrderedList` stay available, but an edit after construction leaves the maps stale.)
template <class TParser, class TProcessor>
class ParserList : public Helpers::OrderedList<TParser> {
 public:
  /// The parsers of one opening character, or none (empty).
  using ParserSpan = std::span<TParser* const>;

  /// A null parser raises InvalidOperationException "Unexpected null parser found".
  explicit ParserList(Helpers::OrderedList<TParser> parsers)
      : Helpers::OrderedList<TParser>(std::move(parsers)) {
    Build();
  }

  ParserList(const ParserList&) = delete;
  ParserList& operator=(const ParserList&) = delete;

  /// Opening character to the parsers that declare it, in list order.
  const Helpers::CharacterMap<ParserSpan>& ParsersByChar() const noexcept { return *byChar_; }

  /// The parsers without opening characters, in list order (empty when there is none).
  ParserSpan GlobalParsers() const noexcept { return globalParsers_; }

 private:
  void Build() {
    const int count = this->Count();
    // First pass: initialise, number, and count the parsers of each character.
    Helpers::PipelineVector<std::pair<char32_t, int>> charCounts;
    // Sized ahead for the characters the parsers declare (some declare dozens).
    std::size_t declared = 0;
    for (int i = 0; i < count; ++i) {
      if (const TParser* parser = (*this)[i]) declared += parser->OpeningCharacters.size();
    }
    charCounts.reserve(declared);
    // Where each ASCII character's entry is (-1: none yet); others are searched for.
    std::array<int, 128> asciiEntry;
    asciiEntry.fill(-1);
    const auto entryOf = [&charCounts, &asciiEntry](char32_t c) -> int {
      if (c < 128) return asciiEntry[c];
      const auto found = std::find_if(charCounts.begin(), charCounts.end(),
                                      [c](const auto& entry) { return entry.first == c; });
      return found == charCounts.end() ? -1 : static_cast<int>(found - charCounts.begin());
    };
    int globalCount = 0;
    for (int i = 0; i < count; ++i) {
      TParser* parser = (*this)[i];
      if (parser == nullptr) {
        Helpers::ThrowHelper::InvalidOperationException("Unexpected null parser found");
      }
      parser->Initialize();
      parser->Index = i;
      if (parser->OpeningCharacters.empty()) {
        ++globalCount;
        continue;
      }
      for (char32_t c : parser->OpeningCharacters) {
        if (const int entry = entryOf(c); entry >= 0) {
          ++charCounts[static_cast<std::size_t>(entry)].second;
          continue;
        }
        if (c < 128) asciiEntry[c] = static_cast<int>(charCounts.size());
        charCounts.emplace_back(c, 1);
      }
    }

    // Second pass: fill each character's run of one shared array in list order. The array is
    // sized up front, so the spans handed to the map stay valid.
    globalParsers_.reserve(static_cast<std::size_t>(globalCount));
    // Where each run's next parser goes.
    Helpers::PipelineVector<std::size_t> next(charCounts.size());
    std::size_t total = 0;
    for (std::size_t k = 0; k < charCounts.size(); ++k) {
      next[k] = total;
      total += static_cast<std::size_t>(charCounts[k].second);
    }
    byCharParsers_.assign(total, nullptr);
    for (int i = 0; i < count; ++i) {
      TParser* parser = (*this)[i];
      if (parser->OpeningCharacters.empty()) {
        globalParsers_.push_back(parser);
        continue;
      }
      for (char32_t c : parser->OpeningCharacters) {
        byCharParsers_[next[static_cast<std::size_t>(entryOf(c))]++] = parser;
      }
    }

    Helpers::PipelineVector<std::pair<char32_t, ParserSpan>> pairs;
    pairs.reserve(charCounts.size());
    std::size_t start = 0;
    for (const auto& [c, parsers] : charCounts) {
      const auto length = static_cast<std::size_t>(parsers);
      pairs.emplace_back(c, ParserSpan(byCharParsers_.data() + start, length));
      start += length;
    }
    byChar_.emplace(pairs);
  }

  // The parsers of every opening character, one run per character.
  Helpers::PipelineVector<TParser*> byCharParsers_;
  Helpers::PipelineVector<TParser*> globalParsers_;
  std::optional<Helpers::CharacterMap<ParserSpan>> byChar_;
};

}  // namespace Zarodor::Parsers
