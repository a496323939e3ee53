/*
 * Looks up a user folder from the most specific source to the least: the environment variable,
 * then the line of the same name in user-dirs.dirs, then a fixed name under the home folder. One
 * shared routine serves both public functions, which differ only in the names they pass. Nothing
 * is cached or created, so each call reads the environment again.
 */
#include "app/platform/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pelvar::Platform {
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::filesystem::path HomeFolder() {
  if (auto home = Variable("HOME")) return *home;
  // sysconf answers -1 when there is no fixed limit, hence the fallback size.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A zero result alone is not enough: a user without an entry also gives zero, with found left
  // null.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0') {
    return found->pw_dir;
  }
  throw std::runtime_error("The user's home folder is unknown: HOME is not set");
}

// One line of user-dirs.dirs: NAME="$HOME/Folder" or NAME="/absolute/folder".
std::optional<std::filesystem::path> FromUserDirsFile(std::string_view name,
                                                      const std::filesystem::path& home) {
  std::filesystem::path configHome;
  if (auto value = Variable("XDG_CONFIG_HOME")) {
    configHome = *value;
  } else {
    configHome = home / ".config";
  }
  std::ifstream file(configHome / "user-dirs.dirs");
  std::string line;
  while (std::getline(file, line)) {
    std::string_view text = line;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // The "=" test rejects longer names that merely begin with name.
    if (!text.starts_with(name) || text.substr(name.size(), 1) != "=") continue;
    text.remove_prefix(name.size() + 1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
      text.remove_suffix(1);
    }
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
      text = text.substr(1, text.size() - 2);
    }
    if (text == "$HOME") return home;
    // Dropping all six characters of "$HOME/" keeps the rest relative; joining "/Docs" to home
    // would discard home.
    if (text.starts_with("$HOME/")) return home / text.substr(6);
    // A value of another form is skipped, and a later line can still match.
    if (text.starts_with("/")) return std::filesystem::path(text);
  }
  return std::nullopt;
}

std::filesystem::path UserFolder(const char* variable, const char* fallbackName) {
  if (auto value = Variable(variable)) return *value;
  std::filesystem::path home = HomeFolder();
  if (auto fromFile = FromUserDirsFile(variable, home)) return *fromFile;
  return home / fallbackName;
}

}  // namespace

std::filesystem::path DocumentsFolder() { return UserFolder("XDG_DOCUMENTS_DIR", "Documents"); }

std::filesystem::path DesktopFolder() { return UserFolder("XDG_DESKTOP_DIR", "Desktop"); }

}  // namespace pelvar::Platform
