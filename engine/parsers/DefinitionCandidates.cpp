#include "engine/parsers/DefinitionCandidates.h"

#include <cstring>

#include "engine/syntax/LinkReferenceDefinitionGroup.h"

namespace Zarodor::Parsers {

namespace {

// A label, its later lines' markers and indents included, is never longer than this.
constexpr std::size_t LongestLabelText = 4096;

bool IsEscaped(std::string_view source, std::size_t at) {
  std::size_t backslashes = 0;
  while (at > backslashes && source[at - backslashes - 1] == '\\') ++backslashes;
  return backslashes % 2 == 1;
}

// Whether a definition's label may open at `open`: only container marks (quote markers, list
// markers, indents) stand before it on its line. A "]:" in code, a table or prose ("{ [key:
// string]: any }") defines nothing, and counting it would keep every use of its label waiting.
bool MayOpenDefinition(std::string_view source, std::size_t open) {
  for (std::size_t at = open; at-- > 0;) {
    const char c = source[at];
    if (c == '\n' || c == '\r') return true;
    const bool containerMark = c == ' ' || c == '\t' || c == '>' || c == '-' || c == '+' ||
                               c == '*' || c == '.' || c == ')' || (c >= '0' && c <= '9');
    if (!containerMark) return false;
  }
  return true;
}

// From `position` on, or never (npos).
bool AtOrAfter(std::size_t last, std::size_t position) {
  return last != std::string_view::npos && last >= position;
}

}  // namespace

DefinitionCandidates::DefinitionCandidates(std::string_view source) {
  std::string key;
  for (std::size_t at = 0; at + 1 < source.size();) {
    const void* found = std::memchr(source.data() + at, ']', source.size() - at - 1);
    if (found == nullptr) break;
    const auto close = static_cast<std::size_t>(static_cast<const char*>(found) - source.data());
    at = close + 1;
    if (source[close + 1] != ':' || IsEscaped(source, close)) continue;
    const std::size_t start = LabelStart(source, close);
    if (start == NoLabel) continue;
    if (start != std::string_view::npos && !MayOpenDefinition(source, start - 1)) continue;
    if (start == std::string_view::npos) {
      lastMatchingAll_ = close;
    } else {
      KeyOf(source.substr(start, close - start), key);
      last_[key] = close;
    }
  }
}

std::size_t DefinitionCandidates::LabelStart(std::string_view source, std::size_t close) {
  const std::size_t limit = close > LongestLabelText ? close - LongestLabelText : 0;
  for (std::size_t at = close; at-- > limit;) {
    const char c = source[at];
    if ((c == '[' || c == ']') && !IsEscaped(source, at)) return c == '[' ? at + 1 : NoLabel;
  }
  return std::string_view::npos;
}

void DefinitionCandidates::KeyOf(std::string_view label, std::string& key) {
  key = Syntax::LinkReferenceDefinitionGroup::LabelDictionary::MakeKey(label);
  std::erase_if(key, [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '>';
  });
}

bool DefinitionCandidates::MayDefine(std::string_view label) const {
  if (AtOrAfter(lastMatchingAll_, readTo_)) {
    misses_.emplace_back(label);
    return true;
  }
  KeyOf(label, key_);
  const auto found = last_.find(key_);
  if (found == last_.end() || found->second < readTo_) return false;
  misses_.emplace_back(label);
  return true;
}

}  // namespace Zarodor::Parsers
