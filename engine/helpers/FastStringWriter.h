#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/helpers/ShortCopy.h"
#include "engine/helpers/TextWriter.h"

namespace Zarodor::Helpers {

/// The engine's in-memory text writer: one growable character buffer, no locking, no encoding.
///
/// The buffer is a `std::string`, so the finished text can be moved out (`TakeString`) instead of
/// copied. Its size runs only a little ahead of the text (`CommitStep` at most), so the zeros a
/// resize writes land on memory about to be written anyway, and reserved space that is never
/// reached is never touched.
///
/// The class is final and its writes are defined here, so a caller holding a
/// `FastStringWriter*` gets direct, inlinable calls; only callers that go through `TextWriter&`
/// pay for the virtual call.
///
/// It keeps its own line ending ("\n" at construction) for its `WriteLine` overloads, while the
/// base writer's `NewLine()` starts as "\r\n"; `SetNewLine` sets both.
class FastStringWriter final : public TextWriter {
 public:
  static constexpr std::size_t InitialCapacity = 1024;
  /// How far the buffer's size runs ahead of the text at most.
  static constexpr std::size_t CommitStep = 64 * 1024;

  FastStringWriter();
  ~FastStringWriter() override;

  using TextWriter::SetNewLine;
  void SetNewLine(std::string_view value) override;

  void Write(char value) override {
    if (position_ == committed_) [[unlikely]] {
      MakeRoom(1);
    }
    buffer_[position_++] = value;
  }

  void Write(std::string_view value) override {
    if (value.size() > committed_ - position_) [[unlikely]] {
      MakeRoom(value.size());
    }
    CopyBytes(buffer_.data() + position_, value.data(), value.size());
    position_ += value.size();
  }

  /// Room for `count` characters is made first, then the range is checked (so a failed call may
  /// still have grown the buffer).
  void Write(std::span<const char> buffer, int index, int count) override {
    if (buffer.data() == nullptr) return;
    if (count > 0 && static_cast<std::size_t>(count) > committed_ - position_) {
      MakeRoom(static_cast<std::size_t>(count));
    }
    CheckRange(buffer, index, count);
    Write(std::string_view(buffer.data() + index, static_cast<std::size_t>(count)));
  }

  void WriteLine() override { Write(std::string_view(newLine_)); }
  void WriteLine(char value) override {
    Write(value);
    WriteLine();
  }
  void WriteLine(std::string_view value) override {
    Write(value);
    WriteLine();
  }

  /// Direct writing, for callers that produce text piece by piece (escapers): room for `count`
  /// characters after the text, or null when that would need a flush or a larger buffer (write
  /// through `Write` then, which handles both). The text written there counts once `AdvanceTo`
  /// is given its end; any other call on the writer in between invalidates the pointer.
  char* TryClaim(std::size_t count) {
    if (count > committed_ - position_) [[unlikely]] {
      if (count > capacity_ - position_) return nullptr;
      MakeRoom(count);
    }
    return buffer_.data() + position_;
  }
  /// Ends a direct write started by `TryClaim`: the text now ends at `end`.
  void AdvanceTo(const char* end) noexcept {
    position_ = static_cast<std::size_t>(end - buffer_.data());
  }

  /// Hands what is buffered to the sink when there is one (see `StreamTo`); nothing otherwise.
  void Flush() override;
  void Close() override {}

  /// Streams instead of keeping: from now on, whenever the buffer lacks room, its text goes to
  /// `sink` and the buffer is reused, so a large output never sits in memory whole; `Flush`
  /// hands over the rest. `ToString`, `View` and `TakeString` then hold only what was not handed
  /// over yet. The buffer keeps about `bufferSize` characters (more only for a longer single
  /// write). A null `sink` goes back to keeping the text.
  void StreamTo(std::function<void(std::string_view)> sink, std::size_t bufferSize = 64 * 1024);

  /// A copy of the characters written so far.
  std::string ToString() const override { return std::string(buffer_.data(), position_); }

  /// Moves the characters written so far out, without copying them; the writer is left empty,
  /// without a buffer (capacity 0), its line ending kept.
  std::string TakeString();

  /// The characters written so far, valid until the next write or `Reset`.
  std::string_view View() const noexcept { return std::string_view(buffer_.data(), position_); }

  /// Makes the capacity at least `capacity` at once, so a text of about that size is written
  /// without growing (and copying) the buffer on the way.
  void Reserve(std::size_t capacity);

  /// Forgets the text; the buffer (and its size) and the line ending stay.
  void Reset() noexcept { position_ = 0; }

  std::size_t Length() const noexcept { return position_; }
  std::size_t Capacity() const noexcept { return capacity_; }

  /// Whether the writer keeps all its text (it does not stream it, see `StreamTo`), so that text
  /// may still be put into what was written (`Insert`).
  bool KeepsText() const noexcept { return sink_ == nullptr; }

  /// A text to put into what was written: `Text` goes before the character at `At` (an offset
  /// of the text as it stands; `Length()` puts it at the end).
  struct Insertion {
    std::size_t At;
    std::string_view Text;
  };
  /// Puts every insertion into the text at once, in one pass from the back: their offsets must
  /// not decrease (several at one offset keep their order), none past `Length()`, and their
  /// texts must not lie in this writer's buffer. Only while the writer keeps its text.
  void Insert(std::span<const Insertion> insertions);

 private:
  // Makes `count` more characters writable: grows the capacity when needed, then the size.
  void MakeRoom(std::size_t count);
  void Grow(std::size_t count);

  std::string buffer_;         // its size is the writable part, always <= its capacity
  std::size_t capacity_;       // the buffer's capacity by the growth rule
  std::size_t committed_ = 0;  // buffer_.size(), kept here for the inlined writes
  std::size_t position_ = 0;
  std::string newLine_{"\n"};
  std::function<void(std::string_view)> sink_;
};

}  // namespace Zarodor::Helpers
