#include "app/MyArgsSwitches.h"

#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/MyAssociation.h"
#include "app/MyConsole.h"
#include "app/MyDesktopLink.h"
#include "app/MyInit.h"
#include "app/MyLog.h"
#include "app/MyOptions.h"
#include "app/MyShell.h"
#include "app/Program.h"
#include "app/STRINGHE.h"
#include "app/StringExt.h"
#include "app/platform/CultureText.h"
#include "app/platform/SystemLocale.h"

namespace pelvar::MyArgsSwitches {
namespace {

bool IsFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool Italian() { return Platform::InstalledUiLanguage() == "it"; }

// Shows the file with the desktop's program and ends the run.
[[noreturn]] void OpenAndEnd(const std::string& path) {
  if (!IsFile(path)) {
    MyConsole::WriteError(STRINGHE::FileNotFound, MyConsole::Quote{path});
    Program::EndProcess(-1);
  }
  try {
    MyShell::ShellOpen(path);
  } catch (const std::exception& error) {
    // Nothing was opened: the run must not end as if it had been.
    MyConsole::WriteError(STRINGHE::FileInaccessible,
                          MyConsole::Quote{path + " - " + error.what()});
    Program::EndProcess(-1);
  }
  Program::EndProcess(0);
}

// The custom theme's state names its file.
void ShowCssTheme() {
  MyConsole::WriteLine(STRINGHE::CssThemeLabel, MyConsole::Quote{MyOptions::GetCssThemeState()});
}

void SetSilent(bool silent) {
  MyOptions::SilentMode = silent;
  MyOptions::AddOrUpdateAppSettings("Silent", silent ? "1" : "0");
  MyConsole::WriteLine(STRINGHE::AutoSilentLabel + MyOptions::GetAutoSilentState());
}

void SetTheme(const char* theme) {
  MyOptions::CssTheme = theme;
  MyOptions::CustomCssPath.clear();
  const std::string quoted = StringExt::Quoted(theme);
  // Both keys under one lock: a second run must never see the theme without its path.
  MyOptions::AddOrUpdateAppSettings({{"CssTheme", quoted}, {"CustomCssPath", "\"\""}});
  ShowCssTheme();
}

// A JSON string literal, so that quotes, backslashes and control characters in a path survive
// the settings file and come back as typed; none for text that is not UTF-8, which JSON cannot
// hold as it is.
std::optional<std::string> JsonString(const std::string& text) {
  try {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
  } catch (const nlohmann::json::type_error&) {
    return std::nullopt;
  }
}

void SetCustomCss(const std::string& path) {
  if (!IsFile(path)) {
    MyConsole::WriteError(STRINGHE::FileNotFound, MyConsole::Quote{path});
    MyConsole::WriteLine(STRINGHE::CssThemeLabel + "using default (embedded)");
    return;
  }
  MyOptions::CssTheme = "custom";
  MyOptions::CustomCssPath = path;
  // Saved as anything but itself, the path would name no file at the next run.
  const std::optional<std::string> saved = JsonString(path);
  if (saved) {
    MyOptions::AddOrUpdateAppSettings({{"CssTheme", "\"custom\""}, {"CustomCssPath", *saved}});
  } else {
    MyConsole::WriteError(STRINGHE::CustomCssNotSaved, MyConsole::Quote{path});
  }
  ShowCssTheme();
}

[[noreturn]] void Associate() {
  const std::string exe = MyShell::GetExePath();
  MyAssociation::AssociateToFiles(std::filesystem::path(exe).filename().string(), exe,
                                  MyInit::ProgId, MyInit::FileExtension);
  Program::EndProcess(0);
}

}  // namespace

std::vector<std::string> ProcessSwitches(const std::vector<std::string>& arguments) {
  std::vector<std::string> patterns;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    patterns.push_back(arguments[i]);
    const std::string key = Platform::LowerCurrentCulture(arguments[i]);
    if (key == "-h" || key == "--help") {
      MyConsole::ShowHelp();
      Program::EndProcess(0);
    } else if (key == "--log") {
      OpenAndEnd(MyLog::LogFile);
    } else if (key == "--license") {
      OpenAndEnd(Italian() ? MyInit::LicenzaPath : MyInit::LicensePath);
    } else if (key == "-r" || key == "--readme") {
      OpenAndEnd(Italian() ? MyInit::LeggimiPath : MyInit::ReadmePath);
    } else if (key == "-oo" || key == "--openopt") {
      OpenAndEnd(MyOptions::SettingsPath);
    } else if (key == "-s" || key == "--silent") {
      SetSilent(true);
    } else if (key == "-v" || key == "--verbose") {
      SetSilent(false);
    } else if (key == "-dl" || key == "--desklink") {
      MyDesktopLink::AppShortcutToDesktop();
    } else if (key == "-l" || key == "--light") {
      SetTheme("light");
    } else if (key == "-d" || key == "--dark") {
      SetTheme("dark");
    } else if (key == "--css") {
      if (i + 1 >= arguments.size()) {
        MyConsole::WriteError("--css requires a file path parameter");
      } else {
        // The path is taken here, never read as a switch nor converted as a page.
        SetCustomCss(arguments[++i]);
      }
    } else if (key == "--default") {
      SetTheme("default");
    } else if (key == "-a" || key == "--associate") {
      Associate();
    }
  }
  return patterns;
}

}  // namespace pelvar::MyArgsSwitches
