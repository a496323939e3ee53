#include "app/Program.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/MarkdownConverter.h"
#include "app/MyArgsSwitches.h"
#include "app/MyConsole.h"
#include "app/MyInit.h"
#include "app/MyLog.h"
#include "app/MyOptions.h"
#include "app/MyShell.h"
#include "app/MyUpdate.h"
#include "app/STRINGHE.h"
#include "app/platform/ConsoleStreams.h"

namespace pelvar::Program {
namespace {

// Message language, program folder, log, settings and the documents in the folder.
void PrepareProgramState() {
  MyInit::InitLanguage();
  MyInit::InitVars();
  MyLog::InitLog();
  MyOptions::InitConfig();
  MyInit::InitEmbeddedFiles();
}

// The title, the update check, then an empty line (also logged).
void Greet() {
  MyConsole::ShowTitle();
  MyUpdate::CheckUpdate();
  MyConsole::WriteLine("");
}

void RequireArguments(const std::vector<std::string>& arguments) {
  if (!arguments.empty()) return;
  MyConsole::WriteError(STRINGHE::NoArgumentsOrFiles);
  EndProcess(-1);
}

void RequireFiles(const std::vector<std::string>& files) {
  if (!files.empty()) return;
  MyConsole::WriteLine(STRINGHE::NoArgumentsOrFiles);
  EndProcess(0);
}

// The style sheet for every page of the run, and a line saying which it is.
std::optional<std::string> ChooseCss() {
  std::optional<std::string> css = MyOptions::GetCssContent();
  MyConsole::WriteLine(
      "CSS: " + (css ? " load <- " + MyOptions::CssTheme : std::string("(default embedded)")));
  return css;
}

// Every file in turn, each line begun by its place in the run; a failed file is reported by the
// converter and the run goes on. The totals follow unless silent; when silent, a line end closes
// the line of progress prefixes, so that the shell's prompt starts a line of its own.
void ConvertAll(const std::vector<std::string>& files, const std::optional<std::string>& css) {
  const std::string count = std::to_string(files.size());
  std::size_t converted = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Shown even when silent, and never logged.
    Platform::WriteStandardOutput(std::to_string(i + 1) + "/" + count + " - ");
    converted += static_cast<std::size_t>(MarkdownConverter::LoadMarkdownAndConvert(files[i], css));
  }
  if (MyOptions::SilentMode) {
    Platform::WriteStandardOutput("\n");
    return;
  }
  MyConsole::WriteLine(STRINGHE::ProcessedFilesCount + count);
  MyConsole::WriteLine(STRINGHE::ExtractedFilesCount + std::to_string(converted));
}

}  // namespace

void Main(const std::vector<std::string>& arguments) {
  PrepareProgramState();
  Greet();
  RequireArguments(arguments);
  // Every argument, switches too, is tried as a file pattern; a switch's value is not.
  const std::vector<std::string> files =
      MyShell::ExpandFilePaths(MyArgsSwitches::ProcessSwitches(arguments));
  RequireFiles(files);
  ConvertAll(files, ChooseCss());
  EndProcess(0);
}

void EndProcess(int exitCode) {
  std::fflush(stdout);
  std::fflush(stderr);
  MyLog::Flush();
  std::exit(exitCode);
}

}  // namespace pelvar::Program
