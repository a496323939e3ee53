#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// At every start: is a newer version on the update site?
namespace pelvar::MyUpdate {

// The update site's root address (plain HTTP, no trailing '/'): PELVAR_UPDATE_URL when set and
// not empty, else the address the program was built with; empty when there is none.
extern std::string SiteUrl;
// SiteUrl & "/" & the program's name & ".latest": a one-line text naming the latest version.
extern std::string VersionUrl;

// Fetches the site's version and prints whether it is newer than the running program; when it
// is, opens the site in the browser in about one run in ten. Never ends the run. Without an
// update site it does nothing: no connection, no line.
void CheckUpdate();

// The site's answer as text, or "0.0.0" after a failure (reported), including an answer that
// is not a version number or is longer than a version file can be.
std::string GetSiteVersion(const std::string& url);

// A version: two to four non-negative decimal components separated by '.', each allowing white
// space around it and a leading '+'. A component the text does not have is -1, lower than any
// present one.
using Version = std::array<long, 4>;
std::optional<Version> ParseVersion(std::string_view text);

// Whether appVersion is lower than siteVersion. Throws std::invalid_argument when either is not
// a version.
bool FoundNewVersion(std::string_view siteVersion, std::string_view appVersion);

// True when the current local time's milliseconds, modulo 10, are 8.
bool Chance_10_Percent();
bool Chance_10_Percent(std::chrono::system_clock::time_point now);

}  // namespace pelvar::MyUpdate
