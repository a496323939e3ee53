#include "app/platform/ProcessStart.h"

#include <spawn.h>
#include <sys/types.h>

#include <system_error>

extern char** environ;

namespace pelvar::Platform {

void StartProcess(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> texts{program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(texts.size() + 1);
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // glibc reports a program that cannot be executed through the result, not only in the child.
  const int result = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (result != 0) {
    throw std::system_error(result, std::generic_category(), "cannot start " + program);
  }
}

}  // namespace pelvar::Platform
