#include "app/Program.h"

#include <cstdio>
#include <cstdlib>

#include "app/MyConsole.h"
#include "app/MyInit.h"
#include "app/MyLog.h"
#include "app/MyOptions.h"
#include "app/STRINGHE.h"

namespace pelvar::Program {
namespace {

// Message language, program folder, log and settings.
void PrepareProgramState() {
  MyInit::InitLanguage();
  MyInit::InitVars();
  MyLog::InitLog();
  MyOptions::InitConfig();
}

// The title, then an empty line (also logged).
void Greet() {
  MyConsole::ShowTitle();
  MyConsole::WriteLine("");
}

void RequireArguments(const std::vector<std::string>& arguments) {
  if (!arguments.empty()) return;
  MyConsole::WriteError(STRINGHE::NoArgumentsOrFiles);
  EndProcess(-1);
}

// The files the arguments name. None yet: arguments are not expanded into files.
std::vector<std::string> FindFiles(const std::vector<std::string>& /*arguments*/) { return {}; }

void RequireFiles(const std::vector<std::string>& files) {
  if (!files.empty()) return;
  MyConsole::WriteLine(STRINGHE::NoArgumentsOrFiles);
  EndProcess(0);
}

}  // namespace

void Main(const std::vector<std::string>& arguments) {
  PrepareProgramState();
  Greet();
  RequireArguments(arguments);
  const std::vector<std::string> files = FindFiles(arguments);
  RequireFiles(files);
  EndProcess(0);
}

void EndProcess(int exitCode) {
  std::fflush(stdout);
  std::fflush(stderr);
  MyLog::Flush();
  std::exit(exitCode);
}

}  // namespace pelvar::Program
