#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ranges>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/PipelineMemory.h"

namespace Zarodor::Helpers {

/// Characters (code points) in a vector whose storage comes with the pipeline object that holds
/// it (`PipelineMemory`), taken from and compared with a plain vector as well.
class CharacterList : public std::vector<char32_t, PipelineAllocator<char32_t>> {
 public:
  using Base = std::vector<char32_t, PipelineAllocator<char32_t>>;
  using Base::Base;
  using Base::operator=;

  CharacterList& operator=(const std::vector<char32_t>& characters) {
    assign(characters.begin(), characters.end());
    return *this;
  }

  friend bool operator==(const CharacterList& list,
                         const std::vector<char32_t>& characters) noexcept {
    return std::equal(list.begin(), list.end(), characters.begin(), characters.end());
  }
};

/// Maps opening characters (code points) to values: a direct 128-entry table for ASCII and a
/// sorted, read-only table for the rest, plus a byte search set for skipping text that holds no
/// key.
///
/// T is a value type whose default value stands for "none" (a pointer, a span, a small vector).
/// The first pair given for a key wins. Built once and then only read, so any number of threads
/// may share it.
template <class T>
class CharacterMap {
 public:
  using Pair = std::pair<char32_t, T>;

  /// From a sequence of (character, value) pairs. Keys given as `char` are taken as bytes
  /// (ASCII); other key types as code points.
  template <std::ranges::forward_range R>
  explicit CharacterMap(const R& maps) {
    Build(maps);
  }
  CharacterMap(std::initializer_list<Pair> maps) { Build(maps); }

  /// The value of `c`, or the default (none) value.
  const T& operator[](char32_t c) const noexcept {
    if (c < 128) return asciiTable_[c];
    const Pair* entry = FindOther(c);
    return entry != nullptr ? entry->second : none_;
  }

  /// Every distinct key, ascending.
  const CharacterList& OpeningCharacters() const noexcept { return openingCharacters_; }

  /// The absolute index of the first key character in text[start..end] (end inclusive, clamped
  /// to the text), or -1. A non-ASCII key is found at the first byte of its UTF-8 sequence.
  int IndexOfOpeningCharacter(std::string_view text, int start, int end) const noexcept {
    if (start < 0) start = 0;
    if (end >= static_cast<int>(text.size())) end = static_cast<int>(text.size()) - 1;
    for (int i = start; i <= end; i++) {
      const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
      if (!searchSet_[byte]) [[likely]] {
        continue;
      }
      if (byte < 0x80) return i;
      // A lead byte shared with some key: decode the code point (within the range) to be sure.
      const Utf8Char decoded =
          CharHelper::DecodeUtf8(text.substr(0, static_cast<std::size_t>(end) + 1), i);
      if (decoded.Length > 1 && FindOther(decoded.CodePoint) != nullptr) return i;
    }
    return -1;
  }

 private:
  template <class K>
  static char32_t ToCodePoint(K key) noexcept {
    if constexpr (std::is_same_v<std::remove_cvref_t<K>, char>) {
      return static_cast<unsigned char>(key);
    } else {
      return static_cast<char32_t>(key);
    }
  }

  template <class R>
  void Build(const R& maps) {
    // Built for every pipeline: the ASCII keys need no sorting, only a table.
    // Bit c % 64 of word c / 64: the ASCII keys met, read back in order by their set bits.
    std::array<std::uint64_t, 2> assigned{};
    for (const auto& [key, value] : maps) {
      const char32_t c = ToCodePoint(key);
      if (c < 128) {
        const std::uint64_t bit = std::uint64_t{1} << (c % 64);
        if ((assigned[c / 64] & bit) == 0) {
          assigned[c / 64] |= bit;
          asciiTable_[c] = value;
          searchSet_[c] = true;
        }
      } else if (std::none_of(otherMap_.begin(), otherMap_.end(),
                              [c](const Pair& entry) { return entry.first == c; })) {
        otherMap_.emplace_back(c, value);
      }
    }
    std::sort(otherMap_.begin(), otherMap_.end(),
              [](const Pair& a, const Pair& b) { return a.first < b.first; });

    openingCharacters_.reserve(static_cast<std::size_t>(std::ranges::distance(maps)));
    for (std::size_t word = 0; word < assigned.size(); ++word) {
      for (std::uint64_t bits = assigned[word]; bits != 0; bits &= bits - 1) {
        openingCharacters_.push_back(static_cast<char32_t>(word * 64 + std::countr_zero(bits)));
      }
    }
    for (const Pair& entry : otherMap_) {
      openingCharacters_.push_back(entry.first);
      char encoded[4];
      const int length = CharHelper::EncodeUtf8(entry.first, encoded);
      if (length > 0) searchSet_[static_cast<unsigned char>(encoded[0])] = true;
    }
  }

  const Pair* FindOther(char32_t c) const noexcept {
    auto it = std::lower_bound(otherMap_.begin(), otherMap_.end(), c,
                               [](const Pair& entry, char32_t key) { return entry.first < key; });
    return it != otherMap_.end() && it->first == c ? &*it : nullptr;
  }

  std::array<bool, 256> searchSet_{};  // ASCII keys and the UTF-8 lead bytes of the others
  std::array<T, 128> asciiTable_{};
  PipelineVector<Pair> otherMap_;  // sorted by key; empty when every key is ASCII
  CharacterList openingCharacters_;
  T none_{};
};

}  // namespace Zarodor::Helpers
