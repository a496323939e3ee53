/*
 * Sends each line two ways: to a console stream unless the run is silent, and to the log in every
 * case. The public writers prepare a shown and a logged text, which differ only when a quote goes
 * to a terminal, and pass both to WriteLineAs or WriteErrorAs. The title and help screens use the
 * same writers, so silence and logging apply to them too.
 */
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

// Every C0 control and DEL as '?'.
std::string ShownOnTerminal(std::string_view quote) {
  std::string shown(quote);
  for (char& c : shown) {
    // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, and so less
    // than 0x20. A tab (0x09) becomes '?', while the bytes C3 A9 of an accented letter stay.
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
  }
  return shown;
}

// The console's text of a line: the quote as the stream's reader is to see it.
std::string Shown(std::string_view text, Quote quote, std::string_view after, bool terminal) {
  std::string shown(text);
  shown.append(terminal ? ShownOnTerminal(quote.text) : std::string(quote.text)).append(after);
  return shown;
}

void WriteLineAs(std::string_view shown, std::string_view logged) {
  if (!MyOptions::SilentMode) Platform::WriteStandardOutput(std::string(shown) + "\n");
  MyLog::Info(logged);
}

void WriteErrorAs(std::string_view shown, std::string_view logged) {
  if (!MyOptions::SilentMode) {
    // The limit covers the message alone; the prefix and line end come on top of it.
    Platform::WriteStandardError(STRINGHE::ErrorPrefix +
                                 StringExt::HeadAndTail(shown, kMaxErrorLength) + "\n");
  }
  MyLog::Error(logged);
}

}  // namespace

void WriteLine(std::string_view text) { WriteLineAs(text, text); }

void WriteError(std::string_view text) { WriteErrorAs(text, text); }

void WriteLine(std::string_view text, Quote quote, std::string_view after) {
  WriteLineAs(Shown(text, quote, after, Platform::StandardOutputIsTerminal()),
              Shown(text, quote, after, /*terminal=*/false));
}

void WriteError(std::string_view text, Quote quote, std::string_view after) {
  // Each stream is asked for itself: with output piped and errors on a terminal, only the errors
  // are masked.
  WriteErrorAs(Shown(text, quote, after, Platform::StandardErrorIsTerminal()),
               Shown(text, quote, after, /*terminal=*/false));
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
    // The language has to be switched before the texts below are read.
    if (italian) STRINGHE::SetLangIta();
    // Must come before the option lines below, which show the current settings.
    MyOptions::InitConfig();
    WriteLine(STRINGHE::Banner);
    WriteLine("");
    WriteLine(STRINGHE::HelpText);
    WriteLine("");
    WriteLine(STRINGHE::CurrentLanguage + (italian ? "IT" : "EN"));
    WriteLine(STRINGHE::AutoSilentLabel + MyOptions::GetAutoSilentState());
    WriteLine(STRINGHE::CssThemeLabel, Quote{MyOptions::GetCssThemeState()});
  } catch (const std::exception& error) {
    WriteError(STRINGHE::ErrorPrefix + error.what());
  }
}

}  // namespace pelvar::MyConsole
