#include "app/MyConsole.h"

#include <exception>
#include <string>

#include "app/MyLog.h"
#include "app/MyOptions.h"
#include "app/STRINGHE.h"
#include "app/StringExt.h"
#include "app/platform/ConsoleStreams.h"
#include "app/platform/ProgramIdentity.h"
#include "app/platform/SystemLocale.h"

namespace pelvar::MyConsole {
namespace {

constexpr int kMaxErrorLength = 2040;

}  // namespace

void WriteLine(std::string_view text) {
  if (!MyOptions::SilentMode) Platform::WriteStandardOutput(std::string(text) + "\n");
  MyLog::Info(text);
}

void WriteError(std::string_view text) {
  if (!MyOptions::SilentMode) {
    Platform::WriteStandardError(STRINGHE::ErrorPrefix +
                                 StringExt::HeadAndTail(text, kMaxErrorLength) + "\n");
  }
  MyLog::Error(text);
}

void ShowTitle() {
  const std::string stars(86, '*');
  WriteLine(stars);
  WriteLine("*** " + Platform::ProgramName() + " - " + Platform::ProgramVersion());
  WriteLine(STRINGHE::Banner);
  WriteLine(stars);
}

void ShowHelp() {
  try {
    const bool italian = Platform::InstalledUiLanguage() == "it";
    if (italian) STRINGHE::SetLangIta();
    MyOptions::InitConfig();
    WriteLine(STRINGHE::Banner);
    WriteLine("");
    WriteLine(STRINGHE::HelpText);
    WriteLine("");
    WriteLine(STRINGHE::CurrentLanguage + (italian ? "IT" : "EN"));
    WriteLine(STRINGHE::AutoSilentLabel + MyOptions::GetAutoSilentState());
    WriteLine(STRINGHE::CssThemeLabel + MyOptions::GetCssThemeState());
  } catch (const std::exception& error) {
    WriteError(STRINGHE::ErrorPrefix + error.what());
  }
}

}  // namespace pelvar::MyConsole
