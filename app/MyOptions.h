#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/platform/JsonConfiguration.h"

// The persistent settings in "appsettings.json" in the program folder.
namespace pelvar::MyOptions {

// "default", "light", "dark" or "custom" as read or set; any other text counts as the default.
extern std::string CssTheme;
extern std::string CustomCssPath;
extern std::string SettingsPath;
// The settings file as last loaded.
extern Platform::JsonConfiguration Configuration;
// Normal and error lines are not shown on the console (they are still logged).
extern bool SilentMode;

// Creates the settings file when it is missing or empty, loads it and sets the fields. A file
// that cannot be read or is not valid JSON is reported and left as it is; the defaults are used
// instead.
void InitConfig();

// Writes the default settings file at SettingsPath, replacing any content in one step.
void CreateDefaultConfig();

// One member to rewrite: its key and its JSON value text (written as it is).
struct SettingChange {
  std::string_view key;
  std::string_view value;
};

// A change the line edit finds no place for: no line of the top-level object starts with its key
// and no line is only that object's closing brace (the whole object on one line, say).
class SettingNotSavedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Rewrites each member of the settings file's top-level object in turn (a nested member of the
// same name is left alone), keeping every other line and, on the member's own line, what
// follows its value (a comma, a comment, other members), then loads the
// file again. The file is locked against a second run from reading it to writing it back, once
// for all the changes, and replaced in one step, and only by text the reader accepts with every
// member the old text had, and only when a line changed; otherwise it stays as it was, byte for
// byte. Either every change is saved or none: a failure, a change without a place among them,
// is written to standard output once.
void AddOrUpdateAppSettings(std::initializer_list<SettingChange> changes);
void AddOrUpdateAppSettings(std::string_view key, std::string_view value);

// "ON" when "Silent" is exactly "1" in the settings as last loaded, else "OFF".
std::string GetAutoSilentState();

// The theme's display name: "Light", "Dark", "Custom (file name)" or "Default (embedded)".
std::string GetCssThemeState();

// The style sheet of this run, chosen by CssTheme: an embedded theme, the custom file's text, or
// none when the pages are to get the built-in default (also after any failure, reported).
std::optional<std::string> GetCssContent();

}  // namespace pelvar::MyOptions
