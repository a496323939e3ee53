#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Zarodor::Helpers {

/// The abstract character writer that renderers write to. The engine's own in-memory
/// implementation is `FastStringWriter`; a caller may hand a renderer any other subclass.
///
/// Only `Write(char)` is required; the other operations have working defaults built on it (and
/// on `Write(std::string_view)`), which subclasses override for speed.
class TextWriter {
 public:
  /// The line ending a writer starts with, and what a null line ending stands for.
  static constexpr std::string_view DefaultNewLine = "\r\n";

  TextWriter() = default;
  virtual ~TextWriter();

  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  /// The text `WriteLine` appends; "\r\n" until set.
  const std::string& NewLine() const noexcept { return newLine_; }
  virtual void SetNewLine(std::string_view value);
  /// A null line ending means "\r\n".
  void SetNewLine(std::nullptr_t) { SetNewLine(DefaultNewLine); }

  virtual void Write(char value) = 0;
  virtual void Write(std::string_view value);
  /// Writes `count` characters of `buffer` from `index`. Nothing for a null buffer; an index and
  /// count outside the buffer throw ArgumentOutOfRangeException.
  virtual void Write(std::span<const char> buffer, int index, int count);

  virtual void WriteLine();
  virtual void WriteLine(char value);
  virtual void WriteLine(std::string_view value);

  virtual void Flush();
  virtual void Close();

  /// The text written, for writers that keep it; "" for the others.
  virtual std::string ToString() const;

 protected:
  /// Throws ArgumentOutOfRangeException unless [index, index + count) lies inside `buffer`.
  static void CheckRange(std::span<const char> buffer, int index, int count) {
    if (index < 0 || count < 0 ||
        static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > buffer.size())
        [[unlikely]] {
      ThrowOutOfRange(index);
    }
  }

 private:
  [[noreturn]] static void ThrowOutOfRange(int index);

  std::string newLine_{DefaultNewLine};
};

}  // namespace Zarodor::Helpers
