#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace pelvar::Platform {

// One of the program's own files, compiled into the executable from app/resources.
struct EmbeddedFile {
  const char* name;  // the program's name, a point and the file name: "pelvar.dark.css"
  const unsigned char* data;
  std::size_t size;
};

// Every embedded file, sorted by file name.
std::span<const EmbeddedFile> EmbeddedFiles();

// The bytes of the embedded file with exactly this name, or none.
std::optional<std::string_view> FindEmbeddedFile(std::string_view name);

}  // namespace pelvar::Platform
