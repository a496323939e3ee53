#include "app/platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/ucnv.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/platform/NewFile.h"

namespace pelvar::Platform {
namespace {

// Closes the descriptor when the read leaves, also by an exception.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) noexcept : descriptor_(descriptor) {}
  ~FileDescriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const noexcept { return descriptor_; }

 private:
  int descriptor_;
};

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error) {
  throw std::filesystem::filesystem_error(what, path,
                                          std::error_code(error, std::generic_category()));
}

// Up to `size` bytes at `into`; fewer only at the end of the file.
std::size_t ReadFully(const FileDescriptor& file, char* into, std::size_t size,
                      const std::filesystem::path& path) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t count = read(file.Get(), into + done, size - done);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read the file", path, errno);
    }
    done += static_cast<std::size_t>(count);
  }
  return done;
}

// Straight from the descriptor: a stdio stream would take a buffer from the heap for every file
// and copy each byte through it.
std::string ReadBytes(const std::filesystem::path& path) {
  int descriptor = -1;
  do {
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) Fail("cannot open the file", path, errno);
  const FileDescriptor file(descriptor);
  std::string bytes;
  // The size a regular file tells is read in one piece, into the text itself: read in chunks, each
  // would be copied in and copied again as the text grows. What it grew by meanwhile follows.
  struct stat status {};
  if (fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    bytes.resize(static_cast<std::size_t>(status.st_size));
    bytes.resize(ReadFully(file, bytes.data(), bytes.size(), path));
  }
  char buffer[16384];
  while (const std::size_t count = ReadFully(file, buffer, sizeof buffer, path)) {
    bytes.append(buffer, count);
    if (count < sizeof buffer) break;
  }
  return bytes;
}

struct Encoding {
  const char* name;
  std::size_t markLength;
};

// The encoding a byte-order mark names; UTF-8 when there is none.
Encoding DetectEncoding(std::string_view bytes) {
  using namespace std::string_view_literals;
  static constexpr struct {
    std::string_view mark;
    const char* name;
  } marks[] = {{"\xEF\xBB\xBF"sv, "UTF-8"},
               {"\xFF\xFE\x00\x00"sv, "UTF-32LE"},  // before UTF-16LE, which it starts with
               {"\x00\x00\xFE\xFF"sv, "UTF-32BE"},
               {"\xFF\xFE"sv, "UTF-16LE"},
               {"\xFE\xFF"sv, "UTF-16BE"}};
  for (const auto& entry : marks) {
    if (bytes.starts_with(entry.mark)) return {entry.name, entry.mark.size()};
  }
  return {"UTF-8", 0};
}

std::string ToUtf8(std::string_view bytes, const char* encoding) {
  UErrorCode status = U_ZERO_ERROR;
  const auto sourceLength = static_cast<int32_t>(bytes.size());
  int32_t length = ucnv_convert("UTF-8", encoding, nullptr, 0, bytes.data(), sourceLength, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
    throw std::runtime_error(std::string("cannot decode ") + encoding + " text");
  }
  std::string text(static_cast<std::size_t>(length), '\0');
  status = U_ZERO_ERROR;
  ucnv_convert("UTF-8", encoding, text.data(), length, bytes.data(), sourceLength, &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) {
    throw std::runtime_error(std::string("cannot decode ") + encoding + " text");
  }
  return text;
}

// Where the run of ASCII bytes from `at` ends, eight bytes at a time: most text is ASCII.
int32_t SkipAscii(const std::string& bytes, int32_t at) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  const auto length = static_cast<int32_t>(bytes.size());
#if defined(__SSE2__)
  // 16 bytes a step: the high bits of a chunk at once, and the first one set is where it ends.
  while (length - at >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
    if (const int high = _mm_movemask_epi8(chunk); high != 0) return at + __builtin_ctz(high);
    at += 16;
  }
#endif
  while (length - at >= 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if ((word & kHighBits) != 0) break;
    at += 8;
  }
  while (at < length && static_cast<unsigned char>(bytes[static_cast<std::size_t>(at)]) < 0x80) {
    ++at;
  }
  return at;
}

// Each maximal ill-formed subsequence becomes one U+FFFD, as the Unicode standard recommends
// (ICU's U8_NEXT consumes exactly such a subsequence). Well-formed text is moved through
// untouched, without a copy.
std::string ReplaceIllFormedUtf8(std::string&& bytes) {
  const auto length = static_cast<int32_t>(bytes.size());
  int32_t at = 0;
  while (at < length) {
    at = SkipAscii(bytes, at);
    if (at >= length) break;
    int32_t start = at;
    UChar32 c = 0;
    U8_NEXT(bytes.data(), at, length, c);
    if (c < 0) {
      at = start;
      break;
    }
  }
  if (at >= length) return std::move(bytes);

  std::string text;
  text.reserve(bytes.size() + 16);
  text.append(bytes, 0, static_cast<std::size_t>(at));
  while (at < length) {
    int32_t start = at;
    UChar32 c = 0;
    U8_NEXT(bytes.data(), at, length, c);
    if (c < 0) {
      text.append("\xEF\xBF\xBD");
    } else {
      text.append(bytes, static_cast<std::size_t>(start), static_cast<std::size_t>(at - start));
    }
  }
  return text;
}

}  // namespace

std::string ReadAllText(const std::filesystem::path& path) {
  std::string bytes = ReadBytes(path);
  Encoding encoding = DetectEncoding(bytes);
  if (std::string_view(encoding.name) == "UTF-8") {
    return ReplaceIllFormedUtf8(std::move(bytes.erase(0, encoding.markLength)));
  }
  return ToUtf8(std::string_view(bytes).substr(encoding.markLength), encoding.name);
}

std::string DecodeText(std::string_view bytes) {
  Encoding encoding = DetectEncoding(bytes);
  if (std::string_view(encoding.name) == "UTF-8") {
    return ReplaceIllFormedUtf8(std::string(bytes.substr(encoding.markLength)));
  }
  return ToUtf8(bytes.substr(encoding.markLength), encoding.name);
}

std::optional<std::uintmax_t> RegularFileSize(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  return size;
}

void WriteAllText(const std::filesystem::path& path, std::string_view text) {
  std::error_code error;
  // Through a link, the file it names is replaced, not the link.
  std::filesystem::path target =
      std::filesystem::is_symlink(path, error) ? std::filesystem::canonical(path, error) : path;
  if (error) target = path;
  NewFile file(target.parent_path());
  file.Write(text);
  file.Replace(target.filename().string());
}

}  // namespace pelvar::Platform
