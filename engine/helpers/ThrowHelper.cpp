/*
 * Builds and throws the engine's exceptions for code that has found a bad argument, index or
 * state. Raising members that take text hand it to the exception's constructor, while those that
 * take enumeration values first turn them into text with GetArgumentName and GetExceptionReason.
 * The class keeps no state, so threads can call it at the same time without locking. Control
 * leaves a raising member by its throw, so a caller needs no fallback after the call.
 */
#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Helpers {

// Inside ThrowHelper the member functions hide the exception classes of the same names, so the
// classes are named through these aliases.
namespace {
using ArgumentExceptionType = ::Zarodor::Helpers::ArgumentException;
using ArgumentNullExceptionType = ::Zarodor::Helpers::ArgumentNullException;
using ArgumentOutOfRangeExceptionType = ::Zarodor::Helpers::ArgumentOutOfRangeException;
using InvalidOperationExceptionType = ::Zarodor::Helpers::InvalidOperationException;
using IndexOutOfRangeExceptionType = ::Zarodor::Helpers::IndexOutOfRangeException;
}  // namespace

[[gnu::cold]] void ThrowHelper::ArgumentNullException(std::string_view paramName) {
  throw ArgumentNullExceptionType(paramName);
}
[[gnu::cold]] void ThrowHelper::ArgumentNullException_item() {
  throw ArgumentNullExceptionType("item");
}
[[gnu::cold]] void ThrowHelper::ArgumentNullException_text() {
  throw ArgumentNullExceptionType("text");
}
[[gnu::cold]] void ThrowHelper::ArgumentNullException_label() {
  throw ArgumentNullExceptionType("label");
}
[[gnu::cold]] void ThrowHelper::ArgumentNullException_key() {
  throw ArgumentNullExceptionType("key");
}
[[gnu::cold]] void ThrowHelper::ArgumentNullException_name() {
  throw ArgumentNullExceptionType("name");
}
[[gnu::cold]] void ThrowHelper::ArgumentNullException_markdown() {
  throw ArgumentNullExceptionType("markdown");
}
[[gnu::cold]] void ThrowHelper::ArgumentNullException_leafBlock() {
  throw ArgumentNullExceptionType("leafBlock");
}
[[gnu::cold]] void ThrowHelper::ArgumentNullException_markdownObject() {
  throw ArgumentNullExceptionType("markdownObject");
}

[[gnu::cold]] void ThrowHelper::ArgumentException(std::string_view message) {
  throw ArgumentExceptionType(message);
}
[[gnu::cold]] void ThrowHelper::ArgumentException(std::string_view message,
                                                  std::string_view paramName) {
  throw ArgumentExceptionType(message, paramName);
}

// A lone string is the parameter name here, whereas the one-string ArgumentException above takes
// it as the message.
[[gnu::cold]] void ThrowHelper::ArgumentOutOfRangeException(std::string_view paramName) {
  throw ArgumentOutOfRangeExceptionType(paramName);
}
[[gnu::cold]] void ThrowHelper::ArgumentOutOfRangeException(std::string_view message,
                                                            std::string_view paramName) {
  // The exception's constructor takes the name first, the reverse of this function's order. Both
  // are string views, so the compiler would not notice a mix-up.
  throw ArgumentOutOfRangeExceptionType(paramName, message);
}
[[gnu::cold]] void ThrowHelper::ArgumentOutOfRangeException_index() {
  throw ArgumentOutOfRangeExceptionType("index");
}

[[gnu::cold]] void ThrowHelper::InvalidOperationException(std::string_view message) {
  throw InvalidOperationExceptionType(message);
}

[[gnu::cold]] void ThrowHelper::ThrowArgumentNullException(ExceptionArgument argument) {
  throw ArgumentNullExceptionType(GetArgumentName(argument));
}
[[gnu::cold]] void ThrowHelper::ThrowArgumentException(ExceptionArgument argument,
                                                       ExceptionReason reason) {
  // Message first, then name, the opposite of the out-of-range form below. DuplicateKey with key
  // gives "The given key is already present in the dictionary." and "key".
  throw ArgumentExceptionType(GetExceptionReason(reason), GetArgumentName(argument));
}
[[gnu::cold]] void ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument argument,
                                                                 ExceptionReason reason) {
  throw ArgumentOutOfRangeExceptionType(GetArgumentName(argument), GetExceptionReason(reason));
}
[[gnu::cold]] void ThrowHelper::ThrowIndexOutOfRangeException() {
  throw IndexOutOfRangeExceptionType();
}

// The views point at string literals, which live as long as the program, so a caller may keep
// them. A new enumerator needs its own case here.
std::string_view ThrowHelper::GetExceptionReason(ExceptionReason reason) noexcept {
  switch (reason) {
    case ExceptionReason::String_Empty:
      return "String must not be empty.";
    case ExceptionReason::SmallCapacity:
      return "Capacity was less than the current size.";
    case ExceptionReason::InvalidOffsetLength:
      return "Offset and length must refer to a position in the string.";
    case ExceptionReason::DuplicateKey:
      return "The given key is already present in the dictionary.";
  }
  // Reached only by a value that matches no enumerator; without this return it would run off the
  // end of the function, which is undefined behaviour.
  return "";
}

// Each case returns the enumerator's own spelling, so renaming one means changing its string as
// well.
std::string_view ThrowHelper::GetArgumentName(ExceptionArgument argument) noexcept {
  switch (argument) {
    case ExceptionArgument::key:
      return "key";
    case ExceptionArgument::input:
      return "input";
    case ExceptionArgument::value:
      return "value";
    case ExceptionArgument::length:
      return "length";
    case ExceptionArgument::offsetLength:
      return "offsetLength";
    case ExceptionArgument::text:
      return "text";
  }
  return "";
}

// With the default limit, CheckDepthLimit returns normally at depth 128 and ends here at 129. The
// exception carries a message but no parameter name.
[[gnu::cold]] void ThrowHelper::DepthLimitExceeded() {
  throw ArgumentExceptionType(DepthLimitMessage);
}

}  // namespace Zarodor::Helpers
