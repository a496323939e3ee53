#pragma once

// Runs the built converter as a child process with a throw-away home folder, so that no test
// touches the real user folders. End-to-end tests of every module share these helpers.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelvar::Testing {

// Variables to set in a child's environment; a value of none removes the variable.
using Environment = std::map<std::string, std::optional<std::string>>;

struct ProcessResult {
  int exitCode = -1;  // as a shell sees it: 0..255, or 128 + signal
  bool timedOut = false;
  std::string out;
  std::string err;
};

struct RunOptions {
  Environment environment;                 // applied last, over the home's variables
  std::string standardInput;               // empty: standard input is /dev/null
  std::filesystem::path workingDirectory;  // empty: the test's own
  std::chrono::milliseconds timeout{30000};
  std::optional<mode_t> umask;  // none: the test's own
  // The largest file the child may write, in bytes (a full disk for that file: writes past it
  // fail with EFBIG instead of raising SIGXFSZ). None: no limit.
  std::optional<std::uint64_t> fileSizeLimit;
  // RunPelvar and StartPelvar only: the executable to run instead of the built converter (a
  // renamed copy of it, or a shell); the environment still names the converter as PELVAR.
  std::filesystem::path program;
  // RunProcess and RunPelvar: standard output and standard error on one pseudo-terminal (raw,
  // so line ends arrive as written), all of it read into out.
  bool terminal = false;
};

// A fresh temporary folder used as HOME, with the XDG folders inside it; removed at the end.
class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Documents() const { return root_ / "Documents"; }
  std::filesystem::path Desktop() const { return root_ / "Desktop"; }
  std::filesystem::path ConfigHome() const { return root_ / ".config"; }
  // The converter's folder, settings file and log under Documents.
  std::filesystem::path AppDir() const { return Documents() / "pelvar"; }
  std::filesystem::path SettingsFile() const { return AppDir() / "appsettings.json"; }
  std::filesystem::path LogFile() const { return AppDir() / "pelvar_log.txt"; }
  // Where the stand-in for xdg-open that RunPelvar puts on PATH lives, and the file it appends
  // each of its arguments to, one a line.
  std::filesystem::path OpenerFolder() const { return root_ / "bin"; }
  std::filesystem::path OpenedLog() const { return root_ / "opened.txt"; }

  // HOME, XDG_CONFIG_HOME, XDG_DOCUMENTS_DIR, XDG_DESKTOP_DIR pointing into Root().
  Environment Variables() const;

 private:
  std::filesystem::path root_;
};

// Runs program with arguments; the environment is this process's, changed by environment.
ProcessResult RunProcess(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments, const RunOptions& options);

// Runs the built converter in home. The locale and proxy variables are removed from the
// inherited environment, PELVAR_UPDATE_URL points at DefaultUpdateServer() (answering "0.0.0")
// and PATH starts with home.OpenerFolder(), which holds a stand-in for xdg-open; the options'
// environment is applied last, so a test sets exactly what it needs.
ProcessResult RunPelvar(const TempHome& home, const std::vector<std::string>& arguments,
                        const RunOptions& options = {});

// Runs a bash script in home as RunPelvar runs the converter; "$PELVAR" names the converter.
ProcessResult RunShell(const TempHome& home, const std::string& script, RunOptions options = {});

// Starts the converter as RunPelvar does, with standard input, output and error on /dev/null,
// and returns its process id at once.
pid_t StartPelvar(const TempHome& home, const std::vector<std::string>& arguments,
                  const RunOptions& options = {});

// Waits for a child that StartPelvar started; its status as waitpid reports it.
int WaitFor(pid_t child);

// What the stand-in for xdg-open wrote, once it has written it (waiting up to a minute): it may
// outlive the run that started it. Empty when it wrote nothing.
std::string WaitForOpened(const TempHome& home);

// Whole files as bytes.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Text split at "\n" (a final line end yields no empty last line).
std::vector<std::string> Lines(const std::string& text);

// What a run printed after the title and the empty line that follows it.
std::string AfterGreeting(const std::string& out);

}  // namespace pelvar::Testing
