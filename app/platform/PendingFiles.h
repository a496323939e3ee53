#pragma once

#include <signal.h>

#include <filesystem>

namespace pelvar::Platform {

// Temporary files that must not outlive a run ended by Ctrl-C, Ctrl-\, SIGTERM or a hang-up. Their
// paths are kept in a fixed table, so that the signal handler only reads memory and unlinks.
namespace PendingFiles {

// A place in the table; -1 when the table is full or the path too long (the file is then only
// removed by its owner).
using Slot = int;

// Remembers path; call with the terminating signals blocked (see BlockedSignals) so that no
// signal falls between creating the file and remembering it.
Slot Remember(const std::filesystem::path& path);

// Forgets the file of slot (nothing for -1).
void Forget(Slot slot);

// From now on SIGINT, SIGQUIT, SIGTERM and SIGHUP remove every remembered file and then end the
// process as the signal would have. A signal ignored at start-up (nohup, a background job) stays
// ignored.
void RemoveOnTerminatingSignals();

// Holds SIGINT, SIGQUIT, SIGTERM and SIGHUP back for its lifetime; a signal that comes meanwhile is
// delivered when it ends.
class BlockedSignals {
 public:
  BlockedSignals();
  ~BlockedSignals();
  BlockedSignals(const BlockedSignals&) = delete;
  BlockedSignals& operator=(const BlockedSignals&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace PendingFiles
}  // namespace pelvar::Platform
