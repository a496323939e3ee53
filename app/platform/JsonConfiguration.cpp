#include "app/platform/JsonConfiguration.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "app/platform/TextFile.h"

namespace pelvar::Platform {
namespace {

using Json = nlohmann::json;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the string whose content starts at `at` (its closing quote included), or npos
// when the text ends first.
std::size_t ClosingQuoteEnd(std::string_view text, std::size_t at) {
  for (; at < text.size(); ++at) {
    if (text[at] == '\\') {
      ++at;
    } else if (text[at] == '"') {
      return at + 1;
    }
  }
  return std::string_view::npos;
}

// The end of the string literal that opens at `at` (its closing quote included).
std::size_t StringEnd(std::string_view text, std::size_t at) {
  return std::min(ClosingQuoteEnd(text, at + 1), text.size());
}

// The end of the comment that opens at `at`, or `at` when none opens there.
std::size_t CommentEnd(std::string_view text, std::size_t at) {
  if (text.substr(at, 2) == "//") {
    const std::size_t end = text.find('\n', at);
    return end == std::string_view::npos ? text.size() : end;
  }
  if (text.substr(at, 2) == "/*") {
    const std::size_t end = text.find("*/", at + 2);
    return end == std::string_view::npos ? text.size() : end + 2;
  }
  return at;
}

// Whether the next thing after white space and comments closes an object or an array.
bool ClosesNext(std::string_view text, std::size_t at) {
  while (at < text.size()) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++at;
    } else if (std::size_t end = CommentEnd(text, at); end != at) {
      at = end;
    } else {
      return c == '}' || c == ']';
    }
  }
  return false;
}

// The end of the JSON number that starts at `at`, or `at` when none does.
std::size_t NumberEnd(std::string_view text, std::size_t at) {
  auto digits = [&](std::size_t from) {
    while (from < text.size() && IsDigit(text[from])) ++from;
    return from;
  };
  std::size_t end = at;
  if (end < text.size() && text[end] == '-') ++end;
  if (end >= text.size() || !IsDigit(text[end])) return at;
  end = text[end] == '0' ? end + 1 : digits(end);
  if (end + 1 < text.size() && text[end] == '.' && IsDigit(text[end + 1])) end = digits(end + 1);
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (exponent < text.size() && IsDigit(text[exponent])) end = digits(exponent);
  }
  return end;
}

// The settings as strict JSON: a comma before a closing bracket (what deleting the last member
// leaves) becomes a space, and each number becomes a string of its own text, so that every
// value keeps the text it was written with and no number is too large (1e400). Everything else
// is left for the parser to judge.
std::string Forgiven(std::string_view text) {
  std::string strict;
  strict.reserve(text.size() + 16);
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    std::size_t end = at + 1;
    if (c == '"') {
      end = StringEnd(text, at);
    } else if (c == '/') {
      end = std::max(CommentEnd(text, at), end);
    } else if (c == ',' && ClosesNext(text, at + 1)) {
      strict += ' ';
      ++at;
      continue;
    } else if (c == '-' || IsDigit(c)) {
      end = NumberEnd(text, at);
      if (end > at) {
        strict.append("\"").append(text.substr(at, end - at)).append("\"");
        at = end;
        continue;
      }
      end = at + 1;
    }
    strict.append(text.substr(at, end - at));
    at = end;
  }
  return strict;
}

// Builds the flat view straight from the parser's events. Numbers come as strings of their own
// text (see Forgiven); the number events only complete the interface.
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

// What the text before a line's start leaves open, as JsonLinePlaces scans it.
class LineScan {
 public:
  JsonLinePlace Place() const {
    if (inString_ || inComment_ || open_.size() != 1 || open_.front() != '{') {
      return JsonLinePlace::kElsewhere;
    }
    return keyDue_ ? JsonLinePlace::kMemberDue : JsonLinePlace::kInTopObject;
  }

  // Takes in one line; the line end after it closes a line comment and nothing else.
  void Scan(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size()) {
      if (inString_) {
        at = ClosingQuoteEnd(line, at);
        if (at == std::string_view::npos) return;
        inString_ = false;
      } else if (inComment_) {
        at = line.find("*/", at);
        if (at == std::string_view::npos) return;
        at += 2;
        inComment_ = false;
      } else if (line.substr(at, 2) == "//") {
        return;
      } else if (line.substr(at, 2) == "/*") {
        at += 2;
        inComment_ = true;
      } else {
        Token(line[at++]);
      }
    }
  }

 private:
  void Token(char c) {
    switch (c) {
      case ' ':
      case '\t':
      case '\r':
        return;
      case '"':
        inString_ = true;
        keyDue_ = false;
        return;
      case '{':
      case '[':
        open_.push_back(c);
        keyDue_ = c == '{';
        return;
      case '}':
      case ']':
        if (!open_.empty()) open_.pop_back();
        keyDue_ = false;
        return;
      case ',':
        keyDue_ = !open_.empty() && open_.back() == '{';
        return;
      default:  // a colon, or a character of a number or a word
        keyDue_ = false;
    }
  }

  std::vector<char> open_;  // the opening brackets of the containers not yet closed
  bool inString_ = false;
  bool inComment_ = false;
  bool keyDue_ = false;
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
  bool parsed =
      Json::sax_parse(Forgiven(json), &flattener, Json::input_format_t::json, /*strict=*/true,
                      /*ignore_comments=*/true);
  if (!parsed) throw ConfigurationFormatError(flattener.Error());
  return configuration;
}

std::optional<std::string> JsonConfiguration::Get(std::string_view key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::vector<std::string> JsonConfiguration::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

std::size_t JsonValueEnd(std::string_view line, std::size_t at) {
  if (at >= line.size()) return at;
  if (line[at] == '"') return StringEnd(line, at);
  if (line[at] == '{' || line[at] == '[') {
    std::size_t depth = 0;
    while (at < line.size()) {
      const char c = line[at];
      if (c == '"') {
        at = StringEnd(line, at);
      } else if (std::size_t end = CommentEnd(line, at); end != at) {
        at = end;
      } else {
        ++at;
        if (c == '{' || c == '[') ++depth;
        if ((c == '}' || c == ']') && --depth == 0) return at;
      }
    }
    return at;
  }
  // A number or a word (true, false, null) runs to the next delimiter.
  constexpr std::string_view kDelimiters = ",:{}[] \t\r\n\"";
  while (at < line.size() && kDelimiters.find(line[at]) == std::string_view::npos &&
         CommentEnd(line, at) == at) {
    ++at;
  }
  return at;
}

std::size_t JsonCodeEnd(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] == '"') {
      at = StringEnd(line, at);
    } else if (CommentEnd(line, at) != at) {
      break;
    } else {
      ++at;
    }
  }
  while (at > 0 && (line[at - 1] == ' ' || line[at - 1] == '\t' || line[at - 1] == '\r')) --at;
  return at;
}

std::vector<JsonLinePlace> JsonLinePlaces(const std::vector<std::string>& lines) {
  std::vector<JsonLinePlace> places;
  places.reserve(lines.size());
  LineScan scan;
  for (const std::string& line : lines) {
    places.push_back(scan.Place());
    scan.Scan(line);
  }
  return places;
}

}  // namespace pelvar::Platform
