#pragma once

#include <filesystem>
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

// Replaces the file's content with text, as UTF-8 without byte-order mark. Throws
// std::filesystem::filesystem_error when the file cannot be written.
void WriteAllText(const std::filesystem::path& path, std::string_view text);

}  // namespace pelvar::Platform
