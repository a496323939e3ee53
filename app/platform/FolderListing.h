#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelvar::Platform {

// Whether a file name matches a wildcard pattern as on Windows: '*' stands for any run of
// characters (none too), '?' for exactly one character, "*.*" for every name (with or without
// a point), and letters match without regard to case. Characters are code points.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

// The files (not folders; a link counts as what it points to) directly inside one folder, listed
// once, sorted by name without regard to case as the Windows file system lists them. A folder
// that does not exist or cannot be read has no files.
class FolderListing {
 public:
  explicit FolderListing(const std::string& folder);

  // The names that match pattern, in the listing's order.
  std::vector<std::string> Matching(std::string_view pattern) const;

 private:
  struct Entry {
    std::vector<int32_t> key;  // the name's code points, folded
    std::string name;
  };
  std::vector<Entry> entries_;
};

// FolderListing(folder).Matching(pattern).
std::vector<std::string> ListMatchingFiles(const std::string& folder, std::string_view pattern);

}  // namespace pelvar::Platform
