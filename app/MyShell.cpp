#include "app/MyShell.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/MyConsole.h"
#include "app/platform/FolderListing.h"
#include "app/platform/NewFile.h"
#include "app/platform/ProcessStart.h"
#include "app/platform/ProgramIdentity.h"

namespace pelvar::MyShell {
namespace {

#if defined(__APPLE__)
constexpr const char* kOpener = "open";
#else
constexpr const char* kOpener = "xdg-open";
#endif

struct FilePattern {
  std::string folder;  // as written: a relative folder stays relative
  std::string pattern;
  bool valid = true;  // false: there is no folder part to list (a bare root)
};

// Splits at the last '/': "notes/*.md" -> {"notes", "*.md"}, "/x.md" -> {"/", "x.md"}.
FilePattern Split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    std::error_code error;
    return {std::filesystem::current_path(error).string(), path};
  }
  std::string folder = path.substr(0, slash);
  std::string pattern = path.substr(slash + 1);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  if (folder.empty()) {
    // A root: listable when a name follows it, nothing to list when it stands alone.
    return {"/", pattern, !pattern.empty()};
  }
  return {folder, pattern};
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// As std::filesystem::is_regular_file (a link counts as what it points to, an error as no file),
// without making a path of the name for each file listed.
bool IsRegularFile(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string::npos; }

// A name without wildcards is the file of that name when there is one, even one whose name
// reads like a variable ("%HOME%.md"); only otherwise are its variables replaced. A name that
// replacing leaves as it is needs no look for the file here: the match looks for it anyway.
std::string FileOrExpanded(const std::string& argument) {
  std::string expanded = ExpandEnvironmentVariables(argument);
  if (expanded != argument && !HasWildcards(argument) && IsRegularFile(argument)) return argument;
  return expanded;
}

// Each folder is listed at most once per expansion, however many names it is given.
using Listings = std::map<std::string, Platform::FolderListing>;

// The names in the folder that the pattern names. A name without wildcards that is a file is
// that file; only otherwise is the folder listed, to match it without regard to case.
std::vector<std::string> MatchingNames(const FilePattern& split, Listings& listings) {
  if (split.pattern.empty()) return {};
  if (!HasWildcards(split.pattern) && IsRegularFile(Join(split.folder, split.pattern))) {
    return {split.pattern};
  }
  return listings.try_emplace(split.folder, split.folder).first->second.Matching(split.pattern);
}

}  // namespace

std::string ExpandEnvironmentVariables(std::string_view text) {
  std::string expanded;
  expanded.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('%', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) break;
    expanded.append(text.substr(at, open - at));
    const std::string name(text.substr(open + 1, close - open - 1));
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    if (value != nullptr) {
      expanded.append(value);
      at = close + 1;
    } else {
      // Not a variable: its text stays, and the closing '%' may open the next one.
      expanded.append(text.substr(open, close - open));
      at = close;
    }
  }
  expanded.append(text.substr(at));
  return expanded;
}

std::vector<std::string> ExpandFilePaths(const std::vector<std::string>& arguments) {
  std::vector<std::string> files;
  Listings listings;
  for (const std::string& argument : arguments) {
    const FilePattern split = Split(FileOrExpanded(argument));
    if (!split.valid || split.folder.empty()) continue;
    for (const std::string& name : MatchingNames(split, listings)) {
      // Another run's page being written, or one a killed run left: no one's document.
      if (Platform::IsTemporaryName(name)) continue;
      std::string path = Join(split.folder, name);
      if (IsRegularFile(path)) files.push_back(std::move(path));
    }
  }
  return files;
}

void ShellOpen(const std::string& path) {
  MyConsole::WriteLine(std::string("Starting ") + kOpener);
  Platform::StartProcess(kOpener, {path});
}

std::string GetExePath() {
  std::string exe = Platform::ExecutablePath();
  return exe.empty() ? Platform::CodeModulePath() : exe;
}

}  // namespace pelvar::MyShell
