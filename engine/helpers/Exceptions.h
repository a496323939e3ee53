#pragma once

// The engine's exception kinds. Each chain ends in a standard exception so that
// `catch (const std::exception&)` always catches them; what() is the displayed message.

#include <stdexcept>
#include <string>
#include <string_view>

namespace Zarodor::Helpers {

// Misuse of an argument. With a parameter name the displayed message is
// "<message> (Parameter '<name>')".
class ArgumentException : public std::invalid_argument {
 public:
  explicit ArgumentException(std::string_view message, std::string_view paramName = {})
      : std::invalid_argument(Compose(message, paramName)),
        message_(message),
        paramName_(paramName) {}

  // The message without the parameter suffix.
  const std::string& RawMessage() const noexcept { return message_; }
  // The displayed message (same as what()).
  std::string Message() const { return what(); }
  const std::string& ParamName() const noexcept { return paramName_; }

 private:
  static std::string Compose(std::string_view message, std::string_view paramName) {
    std::string text(message);
    if (!paramName.empty()) {
      text += " (Parameter '";
      text += paramName;
      text += "')";
    }
    return text;
  }

  std::string message_;
  std::string paramName_;
};

// A required argument was null.
class ArgumentNullException : public ArgumentException {
 public:
  static constexpr std::string_view StandardMessage = "Value cannot be null.";

  explicit ArgumentNullException(std::string_view paramName)
      : ArgumentException(StandardMessage, paramName) {}
  ArgumentNullException(std::string_view paramName, std::string_view message)
      : ArgumentException(message, paramName) {}
};

// An argument lay outside its valid range.
class ArgumentOutOfRangeException : public ArgumentException {
 public:
  static constexpr std::string_view StandardMessage =
      "Specified argument was out of the range of valid values.";

  explicit ArgumentOutOfRangeException(std::string_view paramName)
      : ArgumentException(StandardMessage, paramName) {}
  ArgumentOutOfRangeException(std::string_view paramName, std::string_view message)
      : ArgumentException(message, paramName) {}
};

// A call that is not valid in the object's current state.
class InvalidOperationException : public std::logic_error {
 public:
  explicit InvalidOperationException(std::string_view message)
      : std::logic_error(std::string(message)) {}

  std::string Message() const { return what(); }
};

// An index outside the bounds of a container or text.
class IndexOutOfRangeException : public std::out_of_range {
 public:
  static constexpr std::string_view StandardMessage = "Index was outside the bounds of the array.";

  IndexOutOfRangeException() : std::out_of_range(std::string(StandardMessage)) {}

  std::string Message() const { return what(); }
};

}  // namespace Zarodor::Helpers
