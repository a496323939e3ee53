/*
 * Reduces every default write to the virtual Write(char), so a subclass that overrides only that
 * one receives all output, line endings included.
 */
#include "engine/helpers/TextWriter.h"

#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Helpers {

TextWriter::~TextWriter() = default;

void TextWriter::SetNewLine(std::string_view value) { newLine_.assign(value); }

void TextWriter::Write(std::string_view value) {
  for (char c : value) Write(c);
}

void TextWriter::Write(std::span<const char> buffer, int index, int count) {
  // A null buffer returns before the range check, so its index and count are never judged.
  if (buffer.data() == nullptr) return;
  CheckRange(buffer, index, count);
  Write(std::string_view(buffer.data() + index, static_cast<std::size_t>(count)));
}

void TextWriter::WriteLine() { Write(std::string_view(newLine_)); }

void TextWriter::WriteLine(char value) {
  Write(value);
  WriteLine();
}

void TextWriter::WriteLine(std::string_view value) {
  Write(value);
  WriteLine();
}

void TextWriter::Flush() {}

void TextWriter::Close() {}

std::string TextWriter::ToString() const { return std::string(); }

// Only a negative index is reported as "index"; index 9 in a buffer of 5 is reported as "count".
void TextWriter::ThrowOutOfRange(int index) {
  if (index < 0) ThrowHelper::ArgumentOutOfRangeException("index");
  ThrowHelper::ArgumentOutOfRangeException("count");
}

}  // namespace Zarodor::Helpers
