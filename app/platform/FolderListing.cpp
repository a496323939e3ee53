#include "app/platform/FolderListing.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace pelvar::Platform {
namespace {

// Code points, upper-cased for comparison without regard to case. A byte that is not part of
// valid UTF-8 stays one character of its own, unlike any letter.
std::vector<UChar32> Fold(std::string_view text) {
  std::vector<UChar32> folded;
  folded.reserve(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t at = 0; at < length;) {
    const int32_t start = at;
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    if (c < 0) {
      for (int32_t i = start; i < at; ++i) folded.push_back(0x110000 + bytes[i]);
      continue;
    }
    folded.push_back(u_toupper(c));
  }
  return folded;
}

bool Matches(const std::vector<UChar32>& name, const std::vector<UChar32>& pattern) {
  std::size_t n = 0, p = 0;
  // Where the last '*' was met, and the name position it is currently taken to reach.
  std::size_t starPattern = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starName = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (starPattern != std::string_view::npos) {
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
  if (pattern == "*" || pattern == "*.*") return true;
  return Matches(Fold(name), Fold(pattern));
}

FolderListing::FolderListing(const std::string& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return;
  for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    entries_.push_back({Fold(name), std::move(name)});
  }
  // Names that differ only in case (possible here, not on Windows) keep a fixed order too.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.key != b.key ? a.key < b.key : a.name < b.name;
  });
}

std::vector<std::string> FolderListing::Matching(std::string_view pattern) const {
  std::vector<std::string> names;
  if (pattern.empty()) return names;
  const std::vector<UChar32> foldedPattern = Fold(pattern);
  const bool everything = pattern == "*" || pattern == "*.*";
  for (const Entry& entry : entries_) {
    if (everything || Matches(entry.key, foldedPattern)) names.push_back(entry.name);
  }
  return names;
}

std::vector<std::string> ListMatchingFiles(const std::string& folder, std::string_view pattern) {
  if (pattern.empty()) return {};
  return FolderListing(folder).Matching(pattern);
}

}  // namespace pelvar::Platform
