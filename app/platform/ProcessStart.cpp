#include "app/platform/ProcessStart.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>  // environ

#include <system_error>

namespace pelvar::Platform {
namespace {

// The started program (a browser, say) may outlive the run: on a pipe or in a file it would hold
// the run's output open after the run ends, and write into it. It keeps only a terminal.
void DetachFromRedirectedStreams(posix_spawn_file_actions_t& streams) {
  for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (isatty(descriptor) == 1) continue;
    const int mode = descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY;
    posix_spawn_file_actions_addopen(&streams, descriptor, "/dev/null", mode, 0);
  }
}

}  // namespace

void StartProcess(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> texts{program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(texts.size() + 1);
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  // The converter ignores SIGPIPE; the program it starts gets the default, as from a shell.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t streams;
  posix_spawn_file_actions_init(&streams);
  DetachFromRedirectedStreams(streams);
  pid_t pid = 0;
  // glibc reports a program that cannot be executed through the result, not only in the child.
  const int result =
      posix_spawnp(&pid, program.c_str(), &streams, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&streams);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) {
    throw std::system_error(result, std::generic_category(), "cannot start " + program);
  }
}

}  // namespace pelvar::Platform
