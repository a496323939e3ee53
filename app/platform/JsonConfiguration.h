#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pelvar::Platform {

// A JSON text that cannot be read as settings (bad syntax, or not an object at the top).
class ConfigurationFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A JSON settings file seen as a flat key-to-value view. Nested members are reached as
// "Outer:Inner", array elements as "List:0"; every value is text: a string's content, a
// number as written (however large), "true", "false", and the empty string for null. Comments
// and a comma before a closing bracket are allowed.
class JsonConfiguration {
 public:
  JsonConfiguration() = default;

  // Loads fileName from baseFolder once (no reloading). Throws
  // std::filesystem::filesystem_error when the file is missing or unreadable and
  // ConfigurationFormatError when it is not a JSON object.
  static JsonConfiguration Load(const std::filesystem::path& baseFolder, std::string_view fileName);

  static JsonConfiguration Parse(std::string_view json);

  // The value of key (case-sensitive), or none when the file has no such scalar member.
  std::optional<std::string> Get(std::string_view key) const;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace pelvar::Platform
