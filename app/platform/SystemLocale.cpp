#include "app/platform/SystemLocale.h"

#include <cstdlib>
#include <string_view>

namespace pelvar::Platform {
namespace {

// The variables are read as text, never through setlocale(), which fails for locales that are
// not generated on the machine. An empty variable counts as unset, as in the C library.
std::string_view LocaleVariable(const char* category) {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

struct LocaleParts {
  std::string language;   // lower case; empty for the invariant locale
  std::string territory;  // upper case; may be empty
};

// "it_IT.UTF-8@euro" -> {"it", "IT"}; "C.UTF-8", "POSIX" -> {}.
LocaleParts Split(std::string_view value) {
  LocaleParts parts;
  std::size_t end = value.find_first_of(".@");
  std::string_view name = value.substr(0, end);
  std::size_t separator = name.find_first_of("_-");
  std::string_view language = name.substr(0, separator);
  if (language == "C" || language == "POSIX") return parts;
  for (char c : language) parts.language += Lower(c);
  if (separator != std::string_view::npos) {
    for (char c : name.substr(separator + 1)) parts.territory += Upper(c);
  }
  return parts;
}

}  // namespace

std::string InstalledUiLanguage() {
  LocaleParts parts = Split(LocaleVariable("LC_MESSAGES"));
  return parts.language.empty() ? "en" : parts.language;
}

std::string CurrentCultureName() {
  LocaleParts parts = Split(LocaleVariable("LC_CTYPE"));
  if (parts.language.empty() || parts.territory.empty()) return parts.language;
  return parts.language + "_" + parts.territory;
}

}  // namespace pelvar::Platform
