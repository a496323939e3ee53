// md2html: reads Markdown on standard input and writes the HTML fragment on standard output,
// through the core pipeline or, with `--extensions KEYWORDS`, through a pipeline configured from
// those keywords. A small tool for checking the engine by hand; not installed.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"

namespace {

constexpr std::string_view Usage = "usage: md2html [--extensions KEYWORDS] < in.md > out.html\n";

// All of standard input in one buffer, read with read(2) straight into it: sized from the file
// when the input is one, else doubled as it fills (realloc moves large buffers without copying).
class Input {
 public:
  Input() = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input() { std::free(data_); }

  void ReadAll(int descriptor) {
    struct stat status {};
    std::size_t capacity = 64 * 1024;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
      capacity = static_cast<std::size_t>(status.st_size) + 1;  // + 1: end of file seen at once
    }
    Reserve(capacity);
    for (;;) {
      if (size_ == capacity_) Reserve(capacity_ * 2);
      const ssize_t got = read(descriptor, data_ + size_, capacity_ - size_);
      if (got == 0) return;
      if (got < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error("cannot read standard input");
      }
      size_ += static_cast<std::size_t>(got);
    }
  }

  std::string_view Text() const noexcept { return std::string_view(data_, size_); }

 private:
  void Reserve(std::size_t capacity) {
    void* grown = std::realloc(data_, capacity);
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
  }

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::shared_ptr<Zarodor::MarkdownPipeline> pipeline;
  try {
    for (int i = 1; i < argc; i++) {
      const std::string_view argument = argv[i];
      if (argument != "--extensions" || i + 1 >= argc) {
        std::cerr << Usage;
        return 2;
      }
      Zarodor::MarkdownPipelineBuilder builder;
      Zarodor::MarkdownExtensions::Configure(builder, std::string_view(argv[++i]));
      pipeline = builder.Build();
    }
    Input input;
    input.ReadAll(STDIN_FILENO);
    const std::string html = Zarodor::Markdown::ToHtml(input.Text(), pipeline);
    std::fwrite(html.data(), 1, html.size(), stdout);
  } catch (const std::exception& error) {
    std::cerr << "md2html: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
