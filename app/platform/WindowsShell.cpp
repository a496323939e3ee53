#include "app/platform/WindowsShell.h"

namespace pelvar::Platform {
namespace {

// Linux: no registry, no shell notification, no script host.
WindowsShell* active = nullptr;

}  // namespace

WindowsShell* ActiveWindowsShell() { return active; }

WindowsShell* UseWindowsShell(WindowsShell* shell) {
  WindowsShell* previous = active;
  active = shell;
  return previous;
}

}  // namespace pelvar::Platform
