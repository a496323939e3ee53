#include <exception>
#include <string>
#include <vector>

#include "app/MyConsole.h"
#include "app/Program.h"
#include "app/platform/ConsoleStreams.h"
#include "app/platform/ErrorDescription.h"
#include "app/platform/PendingFiles.h"

int main(int argc, char** argv) {
  // First of all, before any file is opened.
  pelvar::Platform::OpenClosedStandardStreams();
  pelvar::Platform::IgnoreBrokenPipes();
  pelvar::Platform::PendingFiles::RemoveOnTerminatingSignals();
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Every step handles its own failures; nothing else may escape main.
  try {
    pelvar::Program::Main(arguments);
  } catch (const std::exception& error) {
    pelvar::MyConsole::WriteError(pelvar::Platform::DescribeError(error));
  } catch (...) {
    pelvar::MyConsole::WriteError("unknown error");
  }
  pelvar::Program::EndProcess(-1);
}
