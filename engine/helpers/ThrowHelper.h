#pragma once

// Every raise of the engine goes through ThrowHelper so that callers hold only a test and a
// call to a cold, out-of-line member that never returns.

#include <string_view>

#include "engine/helpers/Exceptions.h"

namespace Zarodor::Helpers {

// Parameter names carried by the exceptions raised for the prefix tree; the name carried is
// the member's own name.
enum class ExceptionArgument : int {
  key = 0,
  input = 1,
  value = 2,
  length = 3,
  offsetLength = 4,
  text = 5,
};

// Fixed messages, turned into text by ThrowHelper::GetExceptionReason.
enum class ExceptionReason : int {
  String_Empty = 0,
  SmallCapacity = 1,
  InvalidOffsetLength = 2,
  DuplicateKey = 3,
};

class ThrowHelper {
 public:
  ThrowHelper() = delete;

  static constexpr int DefaultDepthLimit = 128;
  static constexpr int LargeDepthLimit = 10240;

  static constexpr std::string_view DepthLimitMessage =
      "Markdown elements in the input are too deeply nested - depth limit exceeded. Input is "
      "most likely not sensible or is a very large table.";

  /// ArgumentNullException for `paramName`: the form new callers use (see engine/README.md).
  [[noreturn]] static void ArgumentNullException(std::string_view paramName);
  /// The same for one fixed name each, kept for the callers that use them.
  [[noreturn]] static void ArgumentNullException_item();
  [[noreturn]] static void ArgumentNullException_text();
  [[noreturn]] static void ArgumentNullException_label();
  [[noreturn]] static void ArgumentNullException_key();
  [[noreturn]] static void ArgumentNullException_name();
  [[noreturn]] static void ArgumentNullException_markdown();
  [[noreturn]] static void ArgumentNullException_leafBlock();
  [[noreturn]] static void ArgumentNullException_markdownObject();

  [[noreturn]] static void ArgumentException(std::string_view message);
  [[noreturn]] static void ArgumentException(std::string_view message, std::string_view paramName);

  [[noreturn]] static void ArgumentOutOfRangeException(std::string_view paramName);
  [[noreturn]] static void ArgumentOutOfRangeException(std::string_view message,
                                                       std::string_view paramName);
  [[noreturn]] static void ArgumentOutOfRangeException_index();

  [[noreturn]] static void InvalidOperationException(std::string_view message);

  /// The prefix tree's forms: the parameter name (and message) from the enumerations.
  [[noreturn]] static void ThrowArgumentNullException(ExceptionArgument argument);
  [[noreturn]] static void ThrowArgumentException(ExceptionArgument argument,
                                                  ExceptionReason reason);
  [[noreturn]] static void ThrowArgumentOutOfRangeException(ExceptionArgument argument,
                                                            ExceptionReason reason);
  [[noreturn]] static void ThrowIndexOutOfRangeException();

  // The text of a reason; "" for values outside the known ones.
  static std::string_view GetExceptionReason(ExceptionReason reason) noexcept;
  // The name an ExceptionArgument stands for.
  static std::string_view GetArgumentName(ExceptionArgument argument) noexcept;

  // Raises the depth-limit error when depth exceeds 128 (10240 with the large limit); a depth
  // equal to the limit passes.
  static void CheckDepthLimit(int depth, bool useLargeLimit = false) {
    if (depth > (useLargeLimit ? LargeDepthLimit : DefaultDepthLimit)) [[unlikely]] {
      DepthLimitExceeded();
    }
  }

  [[noreturn]] static void DepthLimitExceeded();
};

}  // namespace Zarodor::Helpers
