#include "app/MyOptions.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "app/MyConsole.h"
#include "app/MyInit.h"
#include "app/STRINGHE.h"
#include "app/StringExt.h"
#include "app/platform/ConsoleStreams.h"
#include "app/platform/CultureText.h"
#include "app/platform/ErrorDescription.h"
#include "app/platform/FileLock.h"
#include "app/platform/TextFile.h"

namespace pelvar::MyOptions {
namespace {

using StringExt::Trim;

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

// The member's line as the file's own default writes it, with a comma when more follow.
std::string MemberLine(const SettingChange& change, bool comma) {
  std::string line = "  ";
  line.append(StringExt::Quoted(change.key)).append(": ").append(change.value);
  if (comma) line += ',';
  return line;
}

// The new text of a line whose trimmed text starts with the quoted key: the member and its new
// value, then whatever followed the old value on the line (its comma, a comment, other members).
std::string RewriteMemberLine(const std::string& line, const SettingChange& change) {
  const std::string_view trimmed = Trim(line);
  std::size_t at = static_cast<std::size_t>(trimmed.data() - line.data()) + change.key.size() + 2;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  std::size_t valueEnd = at;
  if (at < line.size() && line[at] == ':') {
    ++at;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    valueEnd = Platform::JsonValueEnd(line, at);
  }
  const std::string_view code = std::string_view(line).substr(0, Platform::JsonCodeEnd(line));
  // No value on this line to keep the rest of: the whole line is the member.
  if (valueEnd == at) return MemberLine(change, code.ends_with(','));
  const std::string_view rest = std::string_view(line).substr(valueEnd);
  const std::string_view restTrimmed = Trim(rest);
  if (restTrimmed.empty() || restTrimmed == ",") return MemberLine(change, !restTrimmed.empty());
  return MemberLine(change, /*comma=*/false) + std::string(rest);
}

// Rewrites every line that starts with the member of the top-level object; false when none does.
// A member of the same name in a nested object is the user's own data.
bool ReplaceMember(std::vector<std::string>& lines, const SettingChange& change) {
  const std::string quotedKey = StringExt::Quoted(change.key);
  const std::vector<Platform::JsonLinePlace> places = Platform::JsonLinePlaces(lines);
  bool found = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (places[i] != Platform::JsonLinePlace::kMemberDue) continue;
    if (!Trim(lines[i]).starts_with(quotedKey)) continue;
    lines[i] = RewriteMemberLine(lines[i], change);
    found = true;
  }
  return found;
}

// Inserts the member before the last line that is only the top-level object's closing brace,
// giving the last member before it a comma (before its comment, if one follows) when it has none.
// False, with nothing inserted, when the text has no such line.
bool InsertMember(std::vector<std::string>& lines, const SettingChange& change) {
  const std::vector<Platform::JsonLinePlace> places = Platform::JsonLinePlaces(lines);
  for (std::size_t brace = lines.size(); brace-- > 0;) {
    if (places[brace] == Platform::JsonLinePlace::kElsewhere || Trim(lines[brace]) != "}") {
      continue;
    }
    // Lines of comments alone are passed over: a comma there would be part of the comment.
    for (std::size_t i = brace; i-- > 0;) {
      std::string& previous = lines[i];
      const std::size_t codeEnd = Platform::JsonCodeEnd(previous);
      const std::string_view code = Trim(std::string_view(previous).substr(0, codeEnd));
      if (code.empty()) continue;
      if (!code.ends_with(',') && !code.ends_with('{')) {
        const bool commentFollows = !Trim(std::string_view(previous).substr(codeEnd)).empty();
        previous.insert(commentFollows ? codeEnd : previous.size(), 1, ',');
      }
      break;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(brace),
                 MemberLine(change, /*comma=*/false));
    return true;
  }
  return false;
}

// Rewrites or inserts every member; throws SettingNotSavedError, with lines left half edited,
// when one of them has no place.
void ApplyChanges(std::vector<std::string>& lines, std::initializer_list<SettingChange> changes) {
  for (const SettingChange& change : changes) {
    if (ReplaceMember(lines, change) || InsertMember(lines, change)) continue;
    throw SettingNotSavedError("no line of the settings starts with " +
                               StringExt::Quoted(change.key) +
                               " and none is only a closing brace, so it was not saved");
  }
}

// An edit may only turn the settings into text the reader accepts, and may lose none of the
// members the reader found before. Throws the reader's error, or std::runtime_error.
void RequireEveryMember(std::string_view before, std::string_view after) {
  const Platform::JsonConfiguration edited = Platform::JsonConfiguration::Parse(after);
  std::vector<std::string> keys;
  try {
    keys = Platform::JsonConfiguration::Parse(before).Keys();
  } catch (const Platform::ConfigurationFormatError&) {
    return;  // nothing the reader accepted to keep
  }
  for (const std::string& key : keys) {
    if (!edited.Get(key)) throw std::runtime_error("the edit would lose the member " + key);
  }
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
  // Without a program folder (already reported) the defaults hold and nothing is written.
  if (MyInit::HasAppDir()) {
    try {
      if (NeedsDefaults()) {
        Platform::FileLock lock(LockPath());
        // A second run may have written it meanwhile.
        if (NeedsDefaults()) CreateDefaultConfig();
      }
      Configuration = Platform::JsonConfiguration::Load(MyInit::AppDir, kSettingsFileName);
    } catch (const std::exception& failure) {
      MyConsole::WriteError(STRINGHE::FileInaccessible, MyConsole::Quote{SettingsPath},
                            "\n" + Platform::DescribeError(failure));
    }
  }
  SilentMode = ValueOr("Silent", "0") == "1";
  CssTheme = ValueOr("CssTheme", "default");
  CustomCssPath = ValueOr("CustomCssPath", "");
}

void CreateDefaultConfig() { Platform::WriteAllText(SettingsPath, kDefaultSettings); }

void AddOrUpdateAppSettings(std::initializer_list<SettingChange> changes) {
  try {
    // Else the settings path would name the working folder.
    if (!MyInit::HasAppDir()) {
      throw std::filesystem::filesystem_error(
          "the program folder is unknown", MyInit::AppDir,
          std::make_error_code(std::errc::no_such_file_or_directory));
    }
    Platform::FileLock lock(LockPath());
    std::string text;
    if (std::filesystem::exists(SettingsPath)) text = Platform::ReadAllText(SettingsPath);
    std::vector<std::string> lines;
    if (!Trim(text).empty()) lines = SplitLines(text);
    const std::vector<std::string> before = lines;
    ApplyChanges(lines, changes);
    // Values that are already there: the file keeps its line ends and byte-order mark.
    if (lines != before) {
      const std::string edited = JoinLines(lines);
      RequireEveryMember(text, edited);
      Platform::WriteAllText(SettingsPath, edited);
    }
    Configuration = Platform::JsonConfiguration::Load(MyInit::AppDir, kSettingsFileName);
  } catch (const std::exception& error) {
    Platform::WriteStandardOutput(STRINGHE::WritingSettingsError + Platform::DescribeError(error) +
                                  "\n");
  }
}

void AddOrUpdateAppSettings(std::string_view key, std::string_view value) {
  AddOrUpdateAppSettings({SettingChange{key, value}});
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
      MyConsole::WriteLine(STRINGHE::CheckingCss, MyConsole::Quote{CustomCssPath});
      std::error_code error;
      if (!CustomCssPath.empty() && std::filesystem::is_regular_file(CustomCssPath, error)) {
        std::string css = Platform::ReadAllText(CustomCssPath);
        MyConsole::WriteLine(STRINGHE::CssFileFound, MyConsole::Quote{CustomCssPath});
        return css;
      }
      MyConsole::WriteError(STRINGHE::CustomCssInvalid, MyConsole::Quote{CustomCssPath});
      MyConsole::WriteLine(STRINGHE::UsingDefaultCss);
      return std::nullopt;
    }
    MyConsole::WriteLine(STRINGHE::UsingDefaultCss);
    return std::nullopt;
  } catch (const std::exception& error) {
    MyConsole::WriteError(STRINGHE::CssReadError, MyConsole::Quote{error.what()});
    MyConsole::WriteLine(STRINGHE::UsingDefaultCss);
    return std::nullopt;
  }
}

}  // namespace pelvar::MyOptions
