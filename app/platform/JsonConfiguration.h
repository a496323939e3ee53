#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

  // Every key that has a value, in byte order.
  std::vector<std::string> Keys() const;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// For editing settings text line by line, with the reader's syntax (strings, comments):
// the end of the JSON value that starts at `at` within line (a string, a number or word, or an
// object or array closed on the same line; the line's end when it is not), or `at` when no
// value starts there.
std::size_t JsonValueEnd(std::string_view line, std::size_t at);

// The end of line's text before a comment that ends it, white space before the comment
// excluded; line.size() less its trailing white space when no comment follows.
std::size_t JsonCodeEnd(std::string_view line);

// Where a line of settings text starts, as the reader sees the text before it.
enum class JsonLinePlace {
  kMemberDue,    // directly inside the top-level object, where a member's key is due
  kInTopObject,  // directly inside the top-level object, after a key or a value
  kElsewhere,    // outside it, inside a nested object or array, or inside a comment or a string
};

// The place of each line's start, the lines taken as one text with a line end between each two.
std::vector<JsonLinePlace> JsonLinePlaces(const std::vector<std::string>& lines);

}  // namespace pelvar::Platform
