/*
 * Starts child programs in a prepared environment and gathers what they leave behind: output, exit
 * status and files. A run of the converter goes through PelvarOptions, which lays the home's
 * variables over the inherited ones, then ChildArguments, which turns them into execve vectors,
 * and then a fork. RunProcess reads the streams and reaps the child itself, while StartPelvar
 * returns a process id that the caller must hand to WaitFor. The TempHome has to outlive its runs,
 * since its destructor deletes the folder they work in.
 */
#include "tests/app/PelvarProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/app/LoopbackHttpServer.h"

extern char** environ;

namespace pelvar::Testing {
namespace {

std::map<std::string, std::string> CurrentEnvironment() {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view text = *entry;
    // Only the first '=' separates name from value: "A=b=c" gives "A" and "b=c".
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    variables[std::string(text.substr(0, equals))] = std::string(text.substr(equals + 1));
  }
  return variables;
}

void Apply(const Environment& changes, std::map<std::string, std::string>& variables) {
  for (const auto& [name, value] : changes) {
    // None and an empty string differ: none erases the variable, an empty string leaves it set to
    // nothing.
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
}

void CloseBoth(int pipe[2]) {
  for (int i = 0; i < 2; ++i) {
    // -1 marks an end that is not open, so a second call cannot close a number that has since been
    // reused.
    if (pipe[i] >= 0) close(pipe[i]);
    pipe[i] = -1;
  }
}

// A pseudo-terminal as a pipe pair: ends[0] the side the test reads, ends[1] the child's. Raw,
// so that nothing is added to what the child writes.
void OpenTerminal(int ends[2]) {
  ends[0] = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // grantpt and unlockpt have to succeed before the child's side can be opened.
  if (ends[0] < 0 || grantpt(ends[0]) != 0 || unlockpt(ends[0]) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  ends[1] = open(ptsname(ends[0]), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios mode{};
  if (ends[1] < 0 || tcgetattr(ends[1], &mode) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  // Set before fork, so even the child's first byte passes unchanged; by default a terminal turns
  // "\n" into "\r\n".
  cfmakeraw(&mode);
  tcsetattr(ends[1], TCSANOW, &mode);
}

// Records what the converter asked to open instead of opening it.
void InstallFakeOpener(const TempHome& home) {
  const std::filesystem::path opener = home.OpenerFolder() / "xdg-open";
  if (std::filesystem::exists(opener)) return;
  // The log gets its lines in one step: the opener may outlive the run that started it.
  const std::string log = "'" + home.OpenedLog().string() + "'";
  // The old log is copied first (a missing one is no error), then one line per argument is added.
  // The mv within one folder replaces the log whole, which is why WaitForOpened need only test
  // that it exists.
  WriteFile(opener, "#!/bin/sh\n{ cat " + log +
                        " 2>/dev/null; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
                        "done; } > " +
                        log + ".part && mv " + log + ".part " + log + "\n");
  chmod(opener.c_str(), 0755);
}

// A child's argument and environment vectors, made before fork (the environment is this
// process's, changed by changes).
struct ChildArguments {
  ChildArguments(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const Environment& changes)
      : argvText{program.string()} {
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    // Pointers are taken only once argvText is complete: growing the vector moves its strings and
    // would leave earlier pointers dangling. The same holds for envText below.
    for (std::string& text : argvText) argv.push_back(text.data());
    argv.push_back(nullptr);
    std::map<std::string, std::string> variables = CurrentEnvironment();
    Apply(changes, variables);
    for (const auto& [name, value] : variables) envText.push_back(name + "=" + value);
    for (std::string& text : envText) envp.push_back(text.data());
    envp.push_back(nullptr);
  }

  std::vector<std::string> argvText;
  std::vector<std::string> envText;
  // These point into the strings above, so a copy of the struct would still refer to the
  // original's text.
  std::vector<char*> argv;
  std::vector<char*> envp;
};

}  // namespace

TempHome::TempHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pelvar-test-XXXXXX").string();
  // mkdtemp replaces the X's in pattern itself, so pattern then holds the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

TempHome::~TempHome() {
  // The overload with an error code is used because an exception leaving a destructor would
  // terminate the tests.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

Environment TempHome::Variables() const {
  return {{"HOME", root_.string()},
          {"XDG_CONFIG_HOME", ConfigHome().string()},
          {"XDG_DOCUMENTS_DIR", Documents().string()},
          {"XDG_DESKTOP_DIR", Desktop().string()}};
}

// Throws when the pipes, terminal or fork fail. A failure in the child after fork shows only as
// exit code 126 (set-up) or 127 (execve).
ProcessResult RunProcess(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments, const RunOptions& options) {
  // Everything the child needs is prepared before fork.
  ChildArguments child(program, arguments, options.environment);
  const std::string workingDirectory = options.workingDirectory.string();

  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  if (options.standardInput.empty()) {
    in[0] = open("/dev/null", O_RDONLY | O_CLOEXEC);
  } else if (pipe2(in, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  if (options.terminal) {
    OpenTerminal(out);
  } else if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(options.terminal ? out[1] : err[1], STDERR_FILENO);
    // This comes before execve, so a relative program path is resolved in the new folder. _exit
    // skips the exit handlers and buffered output inherited from the test process.
    if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(126);
    if (options.umask) umask(*options.umask);
    if (options.fileSizeLimit) {
      const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
      signal(SIGXFSZ, SIG_IGN);  // stays ignored across execve
    }
    execve(child.argv[0], child.argv.data(), child.envp.data());
    _exit(127);
  }

  // With this copy kept open, writing to a child that has gone would block on a full pipe instead
  // of failing.
  close(in[0]);
  in[0] = -1;
  // The read end reports end of stream only when no write end is left, so the parent must drop its
  // own.
  close(out[1]);
  out[1] = -1;
  if (err[1] >= 0) close(err[1]);
  err[1] = -1;
  if (in[1] >= 0) {
    const std::string& input = options.standardInput;
    // A child that stops reading early must not make the test fail with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    for (std::size_t written = 0; written < input.size();) {
      // write may take only part of the input, so the loop resumes after the bytes already
      // accepted.
      ssize_t n = write(in[1], input.data() + written, input.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    // Tells the child that its input has ended.
    close(in[1]);
    in[1] = -1;
  }

  ProcessResult result;
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  // With a terminal err[0] is -1, which poll skips; openStreams then starts at 1.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* targets[2] = {&result.out, &result.err};
  int openStreams = options.terminal ? 1 : 2;
  // Ends when the streams end, not when the child does: a descendant that holds them open prolongs
  // the run up to the timeout.
  while (openStreams > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The cast truncates, so 0.4 ms left counts as 0 and is a timeout. The deadline covers the
    // whole loop, so steady output does not extend it.
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    int ready = poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        targets[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --openStreams;
      }
    }
  }
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // A child killed at the timeout gives 128 + 9 = 137.
    result.exitCode = 128 + WTERMSIG(status);
  }
  CloseBoth(in);
  return result;
}

namespace {

// The converter's environment in home (see RunPelvar), options' changes applied last.
RunOptions PelvarOptions(const TempHome& home, const RunOptions& options) {
  RunOptions effective = options;
  Environment environment = {{"LC_ALL", std::nullopt},
                             {"LC_MESSAGES", std::nullopt},
                             {"LC_CTYPE", std::nullopt},
                             {"LANG", std::nullopt},
                             {"LANGUAGE", std::nullopt}};
  for (const char* proxy : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                            "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
    environment[proxy] = std::nullopt;
  }
  environment["PELVAR_UPDATE_URL"] = DefaultUpdateServer().Url();
  environment["PELVAR"] = PELVAR_EXE;
  InstallFakeOpener(home);
  const char* path = std::getenv("PATH");
  environment["PATH"] =
      home.OpenerFolder().string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
  for (const auto& [name, value] : home.Variables()) environment[name] = value;
  // Each value is replaced whole: a PATH given here drops the opener folder, which lets a test
  // supply its own xdg-open.
  for (const auto& [name, value] : options.environment) environment[name] = value;
  effective.environment = environment;
  if (effective.program.empty()) effective.program = PELVAR_EXE;
  return effective;
}

}  // namespace

ProcessResult RunPelvar(const TempHome& home, const std::vector<std::string>& arguments,
                        const RunOptions& options) {
  const RunOptions effective = PelvarOptions(home, options);
  return RunProcess(effective.program, arguments, effective);
}

ProcessResult RunShell(const TempHome& home, const std::string& script, RunOptions options) {
  // Overwrites any program the caller set; options is taken by value for this.
  options.program = "/bin/bash";
  return RunPelvar(home, {"-c", script}, options);
}

// Of the options, only environment, workingDirectory and program have an effect here.
pid_t StartPelvar(const TempHome& home, const std::vector<std::string>& arguments,
                  const RunOptions& options) {
  const RunOptions effective = PelvarOptions(home, options);
  ChildArguments child(effective.program, arguments, effective.environment);
  const std::string workingDirectory = effective.workingDirectory.string();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Opened without close-on-exec: if it lands on 0, 1 or 2, dup2 onto the same number changes
    // nothing and the descriptor must survive execve.
    const int null = open("/dev/null", O_RDWR);
    for (int descriptor = 0; descriptor <= 2; ++descriptor) dup2(null, descriptor);
    if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(126);
    execve(child.argv[0], child.argv.data(), child.envp.data());
    _exit(127);
  }
  return pid;
}

int WaitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  // A file that is missing or cannot be opened yields an empty string, just as an empty file does.
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  // "a\n\nb" gives "a", "" and "b"; "a\n" gives only "a", and empty text gives no lines.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string AfterGreeting(const std::string& out) {
  std::size_t at = 0;
  // Skips five line ends: four title rows and the empty line. Output with fewer comes back whole,
  // so a failed comparison shows what was printed.
  for (int line = 0; line < 5 && at != std::string::npos; ++line) {
    at = out.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  return at == std::string::npos ? out : out.substr(at);
}

}  // namespace pelvar::Testing

namespace pelvar::Testing {

std::string WaitForOpened(const TempHome& home) {
  // 6000 waits of 10 ms make the minute. A log left by an earlier run in the same home ends the
  // wait at once.
  for (int wait = 0; wait < 6000 && !std::filesystem::exists(home.OpenedLog()); ++wait) {
    usleep(10000);
  }
  return std::filesystem::exists(home.OpenedLog()) ? ReadFile(home.OpenedLog()) : "";
}

}  // namespace pelvar::Testing
