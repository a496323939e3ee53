#include "app/MyUpdate.h"

#include <charconv>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "app/BuildInfo.h"
#include "app/MyConsole.h"
#include "app/MyInit.h"
#include "app/MyLog.h"
#include "app/MyShell.h"
#include "app/STRINGHE.h"
#include "app/StringExt.h"
#include "app/platform/ErrorDescription.h"
#include "app/platform/HttpClient.h"
#include "app/platform/ProgramIdentity.h"
#include "app/platform/TextFile.h"

namespace pelvar::MyUpdate {
namespace {

constexpr std::chrono::milliseconds kTimeout{850};
// A version file is one short line; anything much longer is not one.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
constexpr int kMaxErrorDescription = 52;
constexpr long kMaxComponent = 2147483647;

// The answer came but names no version (an error page sent with a success status, say). Its
// text is not shown: it may be anything.
class VersionFormatError : public std::runtime_error {
 public:
  VersionFormatError() : std::runtime_error("the answer is not a version number") {}
};

std::string InitialSiteUrl() {
  const char* fromEnvironment = std::getenv("PELVAR_UPDATE_URL");
  if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
  return BuildInfo::SiteUrl;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::optional<long> ParseComponent(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '-') return std::nullopt;
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < 0 || value > kMaxComponent) {
    return std::nullopt;
  }
  return value;
}

Version ParseOrThrow(std::string_view text) {
  std::optional<Version> version = ParseVersion(text);
  if (!version) throw std::invalid_argument("not a version number");
  return *version;
}

}  // namespace

std::string SiteUrl = InitialSiteUrl();
std::string VersionUrl = SiteUrl + "/" + std::string(MyInit::ProgramName) + ".latest";

std::optional<Version> ParseVersion(std::string_view text) {
  Version version{-1, -1, -1, -1};
  std::size_t count = 0;
  while (true) {
    const std::size_t point = text.find('.');
    if (count == version.size()) return std::nullopt;
    std::optional<long> component = ParseComponent(text.substr(0, point));
    if (!component) return std::nullopt;
    version[count++] = *component;
    if (point == std::string_view::npos) break;
    text.remove_prefix(point + 1);
  }
  if (count < 2) return std::nullopt;
  return version;
}

bool FoundNewVersion(std::string_view siteVersion, std::string_view appVersion) {
  return ParseOrThrow(appVersion) < ParseOrThrow(siteVersion);
}

bool Chance_10_Percent(std::chrono::system_clock::time_point now) {
  // Time zones differ from UTC by whole minutes: the local milliseconds are UTC's.
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return ((milliseconds % 1000 + 1000) % 1000) % 10 == 8;
}

bool Chance_10_Percent() { return Chance_10_Percent(std::chrono::system_clock::now()); }

std::string GetSiteVersion(const std::string& url) {
  try {
    // One byte over the limit tells an answer that does not fit, and is then no version.
    const std::string bytes = Platform::HttpGet(url, kTimeout, kMaxAnswerBytes + 1);
    if (bytes.size() > kMaxAnswerBytes) throw VersionFormatError();
    std::string answer = Platform::DecodeText(bytes);
    if (!ParseVersion(answer)) throw VersionFormatError();
    return answer;
  } catch (const std::exception& error) {
    MyConsole::WriteError(
        STRINGHE::UpdateCheckError + url + " - " +
        StringExt::HeadAndTail(Platform::DescribeError(error), kMaxErrorDescription));
    MyLog::Error(error);
    return "0.0.0";
  }
}

void CheckUpdate() {
  // A build without an update site has nothing to ask.
  if (SiteUrl.empty()) return;
  const std::string site = GetSiteVersion(VersionUrl);
  const std::string app = Platform::ProgramVersion();
  if (site == "0.0.0") return;
  if (!FoundNewVersion(site, app)) {
    MyConsole::WriteLine(STRINGHE::AlreadyUpToDate + ": " + site);
    return;
  }
  MyConsole::WriteLine(STRINGHE::UpdateFound + ": " + site);
  if (!Chance_10_Percent()) return;
  try {
    MyShell::ShellOpen(SiteUrl);
  } catch (const std::exception& error) {
    // Without a browser to show the site the line above still tells the news.
    MyConsole::WriteError(STRINGHE::FileInaccessible + SiteUrl + " - " + error.what());
  }
}

}  // namespace pelvar::MyUpdate
