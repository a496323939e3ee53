// measure_run [--timeout SECONDS] [--report FILE] COMMAND [ARGUMENT...]: runs COMMAND with this
// process's standard streams and reports its own resource usage, the launcher of the bench's
// memory figures (bench/cli-compare.sh, peak-memory.sh, growth-memory.sh).
//
// Linux carries the largest resident size of a process over exec: a command forked from a
// Python parent starts with the parent's peak (about 14 MB) as its own, so every smaller figure
// would read as that. This launcher is linked statically and allocates nothing, so the child it
// forks carries well under 1 MB; the figures come from wait4 on that child alone.
//
// The report is one line, written to FILE (else to standard error) once the command ends:
//   seconds=S minor_faults=N peak_kb=K status=X timed_out=0|1
// where S is the wall time from fork to wait4, N the minor page faults, K the largest resident
// size in KiB, and X the command's exit status (128 + the signal when a signal ended it; 127 when
// it could not be started). The command runs in a process group of its own, so that a timeout
// stops whatever it started too. The launcher exits with the command's status, or 2 on misuse.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

volatile sig_atomic_t timedOut = 0;
volatile pid_t child = 0;

void StopChild(int) {
  timedOut = 1;
  if (child > 0) kill(-child, SIGKILL);
}

int Usage() {
  std::fputs("usage: measure_run [--timeout SECONDS] [--report FILE] COMMAND [ARGUMENT...]\n",
             stderr);
  return 2;
}

double Seconds(const timespec& from, const timespec& to) {
  return static_cast<double>(to.tv_sec - from.tv_sec) +
         static_cast<double>(to.tv_nsec - from.tv_nsec) / 1e9;
}

/// Arms a one-shot timer whose signal kills the child's process group.
bool ArmTimeout(double seconds) {
  struct sigaction action {};
  action.sa_handler = StopChild;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGALRM, &action, nullptr) != 0) return false;  // no SA_RESTART: wait4 returns
  itimerval timer{};
  timer.it_value.tv_sec = static_cast<time_t>(seconds);
  timer.it_value.tv_usec = static_cast<suseconds_t>((seconds - timer.it_value.tv_sec) * 1e6);
  if (timer.it_value.tv_sec == 0 && timer.it_value.tv_usec == 0) timer.it_value.tv_usec = 1;
  return setitimer(ITIMER_REAL, &timer, nullptr) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  double timeout = 0;
  const char* report = nullptr;
  int first = 1;
  while (first < argc && argv[first][0] == '-' && argv[first][1] == '-') {
    if (std::strcmp(argv[first], "--") == 0) {
      ++first;
      break;
    }
    if (first + 1 >= argc) return Usage();
    if (std::strcmp(argv[first], "--timeout") == 0) {
      char* end = nullptr;
      timeout = std::strtod(argv[first + 1], &end);
      if (end == argv[first + 1] || *end != '\0' || !(timeout > 0)) return Usage();
    } else if (std::strcmp(argv[first], "--report") == 0) {
      report = argv[first + 1];
    } else {
      return Usage();
    }
    first += 2;
  }
  if (first >= argc) return Usage();

  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("measure_run: fork");
    return 2;
  }
  if (pid == 0) {
    setpgid(0, 0);
    execvp(argv[first], argv + first);
    _exit(127);
  }
  setpgid(pid, pid);  // also here, so that a timeout right after fork finds the group
  child = pid;
  if (timeout > 0 && !ArmTimeout(timeout)) {
    std::perror("measure_run: timer");
    kill(-pid, SIGKILL);
  }

  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("measure_run: wait4");
      return 2;
    }
  }
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  const int exitStatus = WIFEXITED(status)     ? WEXITSTATUS(status)
                         : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                               : 1;

  char line[256];
  const int length = std::snprintf(
      line, sizeof line, "seconds=%.6f minor_faults=%ld peak_kb=%ld status=%d timed_out=%d\n",
      Seconds(start, end), usage.ru_minflt, usage.ru_maxrss, exitStatus, timedOut ? 1 : 0);
  const int out = report != nullptr ? open(report, O_WRONLY | O_CREAT | O_TRUNC, 0644) : 2;
  if (out < 0 || write(out, line, static_cast<std::size_t>(length)) != length) {
    std::perror("measure_run: report");
    return 2;
  }
  if (out != 2) close(out);
  return exitStatus;
}
