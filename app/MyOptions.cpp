#include "app/MyOptions.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "app/MyConsole.h"
#include "app/MyInit.h"
#include "app/STRINGHE.h"
#include "app/platform/ConsoleStreams.h"
#include "app/platform/CultureText.h"
#include "app/platform/ErrorDescription.h"
#include "app/platform/FileLock.h"
#include "app/platform/TextFile.h"

namespace pelvar::MyOptions {
namespace {

constexpr const char* kSettingsFileName = "appsettings.json";
// Held by every process that changes the settings file, so that no change is lost.
constexpr const char* kLockFileName = ".appsettings.json.lock";

// Five lines ended by CR LF, 71 bytes.
constexpr std::string_view kDefaultSettings =
    "{\r\n"
    "  \"Silent\": 0,\r\n"
    "  \"CssTheme\": \"default\",\r\n"
    "  \"CustomCssPath\": \"\"\r\n"
    "}\r\n";

std::string ValueOr(std::string_view key, std::string_view fallback) {
  std::optional<std::string> value = Configuration.Get(key);
  if (!value || value->empty()) return std::string(fallback);
  return *value;
}

// Leading and trailing white space, Unicode's as well as ASCII's, removed.
std::string_view Trim(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t start = 0;
  while (start < length) {
    int32_t next = start;
    UChar32 c = 0;
    U8_NEXT(bytes, next, length, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    start = next;
  }
  int32_t end = length;
  while (end > start) {
    int32_t previous = end;
    UChar32 c = 0;
    U8_PREV(bytes, start, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// Pieces between "\r\n" or "\n" breaks; a final line end leaves a final empty piece.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', start)) {
    std::size_t end = (at > start && text[at - 1] == '\r') ? at - 1 : at;
    pieces.emplace_back(text.substr(start, end - start));
    start = at + 1;
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

std::filesystem::path LockPath() { return std::filesystem::path(MyInit::AppDir) / kLockFileName; }

// Missing, or left empty by a failed write of an older version: either way the defaults are due.
bool NeedsDefaults() {
  std::error_code error;
  return !std::filesystem::exists(SettingsPath, error) ||
         Platform::RegularFileSize(SettingsPath) == 0u;
}

}  // namespace

std::string CssTheme;
std::string CustomCssPath;
std::string SettingsPath;
Platform::JsonConfiguration Configuration;
bool SilentMode = false;

void InitConfig() {
  SettingsPath = (std::filesystem::path(MyInit::AppDir) / kSettingsFileName).string();
  Configuration = {};
  std::error_code error;
  // Without a program folder (already reported) the defaults hold and nothing is written.
  if (std::filesystem::is_directory(MyInit::AppDir, error)) {
    try {
      if (NeedsDefaults()) {
        Platform::FileLock lock(LockPath());
        // A second run may have written it meanwhile.
        if (NeedsDefaults()) CreateDefaultConfig();
      }
      Configuration = Platform::JsonConfiguration::Load(MyInit::AppDir, kSettingsFileName);
    } catch (const std::exception& failure) {
      MyConsole::WriteError(STRINGHE::FileInaccessible + SettingsPath + "\n" +
                            Platform::DescribeError(failure));
    }
  }
  SilentMode = ValueOr("Silent", "0") == "1";
  CssTheme = ValueOr("CssTheme", "default");
  CustomCssPath = ValueOr("CustomCssPath", "");
}

void CreateDefaultConfig() { Platform::WriteAllText(SettingsPath, kDefaultSettings); }

void AddOrUpdateAppSettings(std::string_view key, std::string_view value) {
  try {
    Platform::FileLock lock(LockPath());
    std::string text;
    if (std::filesystem::exists(SettingsPath)) text = Platform::ReadAllText(SettingsPath);
    const std::string quotedKey = "\"" + std::string(key) + "\"";
    auto member = [&](bool comma) {
      return "  " + quotedKey + ": " + std::string(value) + (comma ? "," : "");
    };

    std::vector<std::string> lines;
    bool found = false;
    if (!Trim(text).empty()) {
      for (std::string& piece : SplitLines(text)) {
        std::string_view trimmed = Trim(piece);
        if (trimmed.starts_with(quotedKey)) {
          lines.push_back(member(trimmed.ends_with(',')));
          found = true;
        } else {
          lines.push_back(std::move(piece));
        }
      }
    }
    if (!found) {
      for (std::size_t i = lines.size(); i-- > 0;) {
        if (Trim(lines[i]) != "}") continue;
        if (i > 0) {
          std::string_view previous = Trim(lines[i - 1]);
          if (!previous.ends_with(',') && previous != "{") lines[i - 1] += ",";
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), member(false));
        break;
      }
    }

    Platform::WriteAllText(SettingsPath, JoinLines(lines));
    Configuration = Platform::JsonConfiguration::Load(MyInit::AppDir, kSettingsFileName);
  } catch (const std::exception& error) {
    Platform::WriteStandardOutput(STRINGHE::WritingSettingsError + Platform::DescribeError(error) +
                                  "\n");
  }
}

std::string GetAutoSilentState() { return ValueOr("Silent", "0") == "1" ? "ON" : "OFF"; }

std::string GetCssThemeState() {
  const std::string theme = Platform::LowerCurrentCulture(CssTheme);
  if (theme == "light") return "Light";
  if (theme == "dark") return "Dark";
  if (theme == "custom") {
    return "Custom (" + std::filesystem::path(CustomCssPath).filename().string() + ")";
  }
  return "Default (embedded)";
}

std::optional<std::string> GetCssContent() {
  try {
    MyConsole::WriteLine(STRINGHE::SearchingCss + "embedded resources/filesystem");
    const std::string theme = Platform::LowerCurrentCulture(CssTheme);
    if (theme == "light") {
      MyConsole::WriteLine(STRINGHE::UsingCss + " light.css");
      return MyInit::GetEmbeddedCss("light");
    }
    if (theme == "dark") {
      MyConsole::WriteLine(STRINGHE::UsingCss + " dark.css");
      return MyInit::GetEmbeddedCss("dark");
    }
    if (theme == "custom") {
      MyConsole::WriteLine(STRINGHE::CheckingCss + CustomCssPath);
      std::error_code error;
      if (!CustomCssPath.empty() && std::filesystem::is_regular_file(CustomCssPath, error)) {
        std::string css = Platform::ReadAllText(CustomCssPath);
        MyConsole::WriteLine(STRINGHE::CssFileFound + CustomCssPath);
        return css;
      }
      MyConsole::WriteError(STRINGHE::CustomCssInvalid + CustomCssPath);
      MyConsole::WriteLine(STRINGHE::UsingDefaultCss);
      return std::nullopt;
    }
    MyConsole::WriteLine(STRINGHE::UsingDefaultCss);
    return std::nullopt;
  } catch (const std::exception& error) {
    MyConsole::WriteError(STRINGHE::CssReadError + error.what());
    MyConsole::WriteLine(STRINGHE::UsingDefaultCss);
    return std::nullopt;
  }
}

}  // namespace pelvar::MyOptions
