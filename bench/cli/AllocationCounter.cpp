// A preloaded allocation counter (LD_PRELOAD=liballocation_counter.so command): counts every
// call of malloc, calloc, realloc, aligned_alloc and posix_memalign, which covers operator new
// (it allocates through malloc), and at exit writes the count to the file named by
// PELVAR_ALLOCATION_COUNT_FILE, or to standard error when that is not set.
//
// malloc, calloc and realloc forward to glibc's own entry points rather than to dlsym's answer,
// because dlsym itself allocates: asking it from inside malloc would recurse.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
}

namespace {

std::atomic<unsigned long long> allocations{0};

void Count() { allocations.fetch_add(1, std::memory_order_relaxed); }

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Runs after the program's own static destructors in most link orders; allocations made later
// than this (by other libraries' exit code) go uncounted.
__attribute__((destructor)) void Report() {
  char line[32];
  const int length = std::snprintf(line, sizeof line, "%llu\n", allocations.load());
  if (length <= 0) return;
  const char* path = std::getenv("PELVAR_ALLOCATION_COUNT_FILE");
  if (path == nullptr) {
    const char label[] = "allocations: ";
    (void)!write(STDERR_FILENO, label, sizeof label - 1);
    (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(length));
    return;
  }
  const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return;
  (void)!write(file, line, static_cast<std::size_t>(length));
  close(file);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
  Count();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  Count();
  return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) noexcept {
  Count();
  return __libc_realloc(pointer, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  using Function = void* (*)(std::size_t, std::size_t);
  static const Function next = Next<Function>("aligned_alloc");
  Count();
  return next(alignment, size);
}

int posix_memalign(void** pointer, std::size_t alignment, std::size_t size) noexcept {
  using Function = int (*)(void**, std::size_t, std::size_t);
  static const Function next = Next<Function>("posix_memalign");
  Count();
  return next(pointer, alignment, size);
}

}  // extern "C"
