/*
 * Keeps the paths of temporary files in a static table that a signal handler walks, unlinking the
 * published ones before the signal ends the process. Remember claims a slot, copies the path and
 * then publishes it; Forget withdraws the path and then frees the slot. The table has no effect on
 * signals until RemoveOnTerminatingSignals installs the handler.
 */
#include "app/platform/PendingFiles.h"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace pelvar::Platform::PendingFiles {
namespace {

// One page and one settings file at a time in practice; a few more places cost nothing.
constexpr int kSlots = 8;
constexpr int kTerminatingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

struct Entry {
  std::atomic<bool> taken{false};  // owned by a Remember call
  std::atomic<bool> ready{false};  // path is complete and may be removed
  char path[PATH_MAX];
};

std::array<Entry, kSlots> table;

static_assert(std::atomic<bool>::is_always_lock_free, "read inside a signal handler");

void RemoveAndEnd(int signal) {
  for (Entry& entry : table) {
    if (entry.ready.load(std::memory_order_acquire)) unlink(entry.path);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  // Still blocked while this handler runs: delivered, with its default effect, on return.
  raise(signal);
}

sigset_t TerminatingSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kTerminatingSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

Slot Remember(const std::filesystem::path& path) {
  const std::string& text = path.native();
  // The terminating null needs a place too, so the longest path kept has PATH_MAX - 1 bytes.
  if (text.size() >= PATH_MAX) return -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    Entry& entry = table[static_cast<std::size_t>(slot)];
    bool expected = false;
    // The exchange claims the slot in one step, so two threads cannot both fill it.
    if (!entry.taken.compare_exchange_strong(expected, true)) continue;
    std::memcpy(entry.path, text.c_str(), text.size() + 1);
    entry.ready.store(true, std::memory_order_release);
    return slot;
  }
  return -1;
}

void Forget(Slot slot) {
  if (slot < 0 || slot >= kSlots) return;
  Entry& entry = table[static_cast<std::size_t>(slot)];
  // Withdrawn before the slot is freed: in the other order a new owner could publish its path and
  // have it cleared here.
  entry.ready.store(false, std::memory_order_release);
  entry.taken.store(false, std::memory_order_release);
}

void RemoveOnTerminatingSignals() {
  struct sigaction handler {};
  handler.sa_handler = &RemoveAndEnd;
  // A second terminating signal waits until the handler returns, so it cannot cut the removal
  // short.
  handler.sa_mask = TerminatingSet();
  for (int signal : kTerminatingSignals) {
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    sigaction(signal, &handler, nullptr);
  }
}

BlockedSignals::BlockedSignals() {
  const sigset_t set = TerminatingSet();
  pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

// Restores the earlier mask instead of unblocking, so nested holders keep the signals blocked
// until the outermost ends.
BlockedSignals::~BlockedSignals() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace pelvar::Platform::PendingFiles
