#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelvar::Platform {

// The whole file as UTF-8 text. A byte-order mark selects UTF-8, UTF-16 or UTF-32 and is
// dropped; without one the bytes are taken as UTF-8. Whatever is not well-formed in the source
// encoding (each maximal ill-formed UTF-8 sequence, an unpaired surrogate) becomes U+FFFD. Throws
// std::filesystem::filesystem_error when the file cannot be read.
std::string ReadAllText(const std::filesystem::path& path);

// Bytes read from elsewhere (an embedded file, a web answer) decoded as ReadAllText decodes a
// file's bytes. Throws std::runtime_error when a marked encoding cannot be decoded.
std::string DecodeText(std::string_view bytes);

// The size of the regular file at path (a link counts as what it names); none for anything else
// or when it cannot be read.
std::optional<std::uintmax_t> RegularFileSize(const std::filesystem::path& path);

// Replaces the file with text, as UTF-8 without byte-order mark, in one step (see
// NewFile::Replace): a reader or a failed write never finds it empty or cut. A link is followed.
// Throws std::filesystem::filesystem_error when the file cannot be written.
void WriteAllText(const std::filesystem::path& path, std::string_view text);

}  // namespace pelvar::Platform
