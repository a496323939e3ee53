#include "app/platform/JsonConfiguration.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "app/platform/TextFile.h"

namespace pelvar::Platform {
namespace {

using Json = nlohmann::json;

// Builds the flat view straight from the parser's events, so numbers keep the text they were
// written with ("1.0" stays "1.0").
class Flattener : public nlohmann::json_sax<Json> {
 public:
  explicit Flattener(std::map<std::string, std::string, std::less<>>& values) : values_(values) {}

  const std::string& Error() const { return error_; }

  bool null() override { return Value(""); }
  bool boolean(bool value) override { return Value(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return Value(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Value(std::to_string(value)); }
  bool number_float(number_float_t, const string_t& text) override { return Value(text); }
  bool string(string_t& value) override { return Value(value); }
  bool binary(binary_t&) override { return Value(""); }

  bool start_object(std::size_t) override {
    if (containers_.empty()) {
      containers_.push_back(kObject);
      return true;
    }
    path_.push_back(NextSegment());
    containers_.push_back(kObject);
    return true;
  }

  bool key(string_t& name) override {
    key_ = name;
    return true;
  }

  bool end_object() override { return EndContainer(); }

  bool start_array(std::size_t) override {
    if (containers_.empty()) return TopLevelError();
    path_.push_back(NextSegment());
    containers_.push_back(0);
    return true;
  }

  bool end_array() override { return EndContainer(); }

  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& error) override {
    error_ = error.what();
    return false;
  }

 private:
  // An object's marker in containers_; an array keeps its next element index there instead.
  static constexpr std::size_t kObject = std::numeric_limits<std::size_t>::max();

  std::string NextSegment() {
    std::size_t& top = containers_.back();
    return top == kObject ? key_ : std::to_string(top++);
  }

  bool Value(const std::string& text) {
    if (containers_.empty()) return TopLevelError();
    std::string name;
    for (const std::string& segment : path_) name.append(segment).append(":");
    name += NextSegment();
    values_[name] = text;
    return true;
  }

  bool EndContainer() {
    containers_.pop_back();
    if (!containers_.empty()) path_.pop_back();
    return true;
  }

  bool TopLevelError() {
    error_ = "the top-level JSON element must be an object";
    return false;
  }

  std::map<std::string, std::string, std::less<>>& values_;
  std::vector<std::string> path_;
  std::vector<std::size_t> containers_;
  std::string key_;
  std::string error_;
};

}  // namespace

JsonConfiguration JsonConfiguration::Load(const std::filesystem::path& baseFolder,
                                          std::string_view fileName) {
  std::filesystem::path path = baseFolder / fileName;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    throw std::filesystem::filesystem_error(
        "the configuration file was not found", path,
        error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
  }
  try {
    return Parse(ReadAllText(path));
  } catch (const ConfigurationFormatError& formatError) {
    throw ConfigurationFormatError(path.string() + ": " + formatError.what());
  }
}

JsonConfiguration JsonConfiguration::Parse(std::string_view json) {
  JsonConfiguration configuration;
  Flattener flattener(configuration.values_);
  bool parsed = Json::sax_parse(json, &flattener, Json::input_format_t::json, /*strict=*/true,
                                /*ignore_comments=*/true);
  if (!parsed) throw ConfigurationFormatError(flattener.Error());
  return configuration;
}

std::optional<std::string> JsonConfiguration::Get(std::string_view key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

}  // namespace pelvar::Platform
