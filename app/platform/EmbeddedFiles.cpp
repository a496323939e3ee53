#include "app/platform/EmbeddedFiles.h"

namespace pelvar::Platform {

std::optional<std::string_view> FindEmbeddedFile(std::string_view name) {
  for (const EmbeddedFile& file : EmbeddedFiles()) {
    if (name == file.name) {
      return std::string_view(reinterpret_cast<const char*>(file.data), file.size);
    }
  }
  return std::nullopt;
}

}  // namespace pelvar::Platform
