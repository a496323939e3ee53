#include "engine/helpers/FastStringWriter.h"

#include <cstring>
#include <utility>

#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Helpers {

FastStringWriter::FastStringWriter() : capacity_(InitialCapacity) {
  buffer_.reserve(InitialCapacity);
}

FastStringWriter::~FastStringWriter() = default;

void FastStringWriter::SetNewLine(std::string_view value) {
  newLine_.assign(value);
  TextWriter::SetNewLine(value);
}

std::string FastStringWriter::TakeString() {
  buffer_.resize(position_);
  std::string text = std::move(buffer_);
  buffer_ = std::string();
  capacity_ = 0;
  committed_ = 0;
  position_ = 0;
  return text;
}

void FastStringWriter::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  buffer_.resize(position_);  // only the text is worth copying
  committed_ = position_;
  buffer_.reserve(capacity);
  capacity_ = capacity;
}

void FastStringWriter::Flush() {
  if (sink_ == nullptr || position_ == 0) return;
  sink_(View());
  position_ = 0;
}

void FastStringWriter::StreamTo(std::function<void(std::string_view)> sink,
                                std::size_t bufferSize) {
  sink_ = std::move(sink);
  if (sink_ != nullptr) Reserve(bufferSize);
}

void FastStringWriter::Insert(std::span<const Insertion> insertions) {
  std::size_t added = 0;
  for (const Insertion& insertion : insertions) added += insertion.Text.size();
  if (added == 0) return;
  if (!KeepsText()) ThrowHelper::InvalidOperationException("The text was streamed already");
  if (added > committed_ - position_) MakeRoom(added);
  // Each stretch of the old text moves right by the length of the insertions before it, the
  // last one first, so nothing is overwritten before it has moved.
  char* const text = buffer_.data();
  std::size_t from = position_;
  std::size_t to = position_ + added;
  for (std::size_t k = insertions.size(); k-- > 0;) {
    const Insertion& insertion = insertions[k];
    const std::size_t stretch = from - insertion.At;
    to -= stretch;
    std::memmove(text + to, text + insertion.At, stretch);
    to -= insertion.Text.size();
    if (!insertion.Text.empty())
      std::memcpy(text + to, insertion.Text.data(), insertion.Text.size());
    from = insertion.At;
  }
  position_ += added;
}

void FastStringWriter::MakeRoom(std::size_t count) {
  if (count > capacity_ - position_) {
    if (sink_ != nullptr) Flush();
    if (count > capacity_ - position_) Grow(count);
  }
  const std::size_t size =
      std::min(capacity_, std::max(position_ + count, committed_ + CommitStep));
  buffer_.resize(size);
  committed_ = size;
}

void FastStringWriter::Grow(std::size_t count) {
  // At least double, so that a run of single characters costs amortised constant time.
  Reserve(std::max(position_ + count, capacity_ * 2));
}

}  // namespace Zarodor::Helpers
