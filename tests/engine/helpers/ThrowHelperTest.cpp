/*
 * Checks the exceptions raised through ThrowHelper: their kind, message, parameter name and place
 * in the standard exception hierarchy. Capture runs a raising call and hands back the caught
 * exception so that a test can read its fields; where the kind alone matters, EXPECT_THROW is
 * used. RawMessage is the bare sentence, and what() adds the parameter name in brackets when there
 * is one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/helpers/ThrowHelper.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Helpers;

// Runs `raise` and returns the exception it threw, failing when it threw nothing or another
// kind.
template <class E>
E Capture(const std::function<void()>& raise) {
  // The handler for E has to come first, since the kinds used here are themselves std::exception
  // and the second handler would take them. E is returned by value, so an exception derived from E
  // passes too, cut down to its E part.
  try {
    raise();
  } catch (const E& e) {
    return e;
  } catch (const std::exception& e) {
    ADD_FAILURE() << "unexpected exception kind: " << e.what();
  }
  // An exception of the wrong kind also falls through to here, so that case records two failures.
  ADD_FAILURE() << "nothing was thrown";
  // There is no E to return, so the function leaves by throwing, which also stops the calling test
  // from going on.
  throw std::logic_error("unreachable");
}

TEST(ThrowHelper, NamedNullArgumentsCarryParameterNameAndStandardMessage) {
  struct Case {
    std::function<void()> raise;
    const char* name;
  };
  // Each call is wrapped in a lambda so that it throws inside Capture and not while the table is
  // being built.
  const Case cases[] = {
      {[] { ThrowHelper::ArgumentNullException("instance"); }, "instance"},
      {[] { ThrowHelper::ArgumentNullException_item(); }, "item"},
      {[] { ThrowHelper::ArgumentNullException_text(); }, "text"},
      {[] { ThrowHelper::ArgumentNullException_label(); }, "label"},
      {[] { ThrowHelper::ArgumentNullException_key(); }, "key"},
      {[] { ThrowHelper::ArgumentNullException_name(); }, "name"},
      {[] { ThrowHelper::ArgumentNullException_markdown(); }, "markdown"},
      {[] { ThrowHelper::ArgumentNullException_leafBlock(); }, "leafBlock"},
      {[] { ThrowHelper::ArgumentNullException_markdownObject(); }, "markdownObject"},
      {[] { ThrowHelper::ThrowArgumentNullException(ExceptionArgument::input); }, "input"},
      {[] { ThrowHelper::ThrowArgumentNullException(ExceptionArgument::offsetLength); },
       "offsetLength"},
  };
  for (const Case& c : cases) {
    auto e = Capture<ArgumentNullException>(c.raise);
    EXPECT_EQ(e.ParamName(), c.name);
    EXPECT_EQ(e.RawMessage(), "Value cannot be null.");
    EXPECT_EQ(std::string(e.what()),
              std::string("Value cannot be null. (Parameter '") + c.name + "')");
  }
}

TEST(ThrowHelper, ArgumentKindsFormTheirHierarchies) {
  // Catching the argument kind catches all three; every kind is a std::exception.
  EXPECT_THROW(ThrowHelper::ArgumentNullException_text(), ArgumentException);
  EXPECT_THROW(ThrowHelper::ArgumentOutOfRangeException_index(), ArgumentException);
  // std::invalid_argument and std::out_of_range both derive from std::logic_error, so a handler
  // for that class catches all the kinds tested here.
  EXPECT_THROW(ThrowHelper::ArgumentException("m"), std::invalid_argument);
  EXPECT_THROW(ThrowHelper::InvalidOperationException("m"), std::logic_error);
  EXPECT_THROW(ThrowHelper::ThrowIndexOutOfRangeException(), std::out_of_range);
}

TEST(ThrowHelper, MessagesAndParameterSuffix) {
  auto plain = Capture<ArgumentException>([] { ThrowHelper::ArgumentException("Bad thing"); });
  EXPECT_STREQ(plain.what(), "Bad thing");
  // An empty parameter name means no suffix, so what() is the message alone.
  EXPECT_EQ(plain.ParamName(), "");

  auto named =
      Capture<ArgumentException>([] { ThrowHelper::ArgumentException("Bad thing", "child"); });
  EXPECT_STREQ(named.what(), "Bad thing (Parameter 'child')");

  // A single argument is the parameter name here and the message is a standard sentence, whereas a
  // single argument to ArgumentException is the message.
  auto range = Capture<ArgumentOutOfRangeException>(
      [] { ThrowHelper::ArgumentOutOfRangeException("capacity"); });
  EXPECT_STREQ(range.what(),
               "Specified argument was out of the range of valid values. (Parameter 'capacity')");

  // With two arguments the message comes first and the parameter name second.
  auto rangeWithMessage = Capture<ArgumentOutOfRangeException>([] {
    ThrowHelper::ArgumentOutOfRangeException(
        "Negative offset are not supported for StringLineGroup", "offset");
  });
  EXPECT_EQ(rangeWithMessage.ParamName(), "offset");
  EXPECT_STREQ(rangeWithMessage.what(),
               "Negative offset are not supported for StringLineGroup (Parameter 'offset')");

  auto invalid = Capture<InvalidOperationException>(
      [] { ThrowHelper::InvalidOperationException("Fixed sentence."); });
  EXPECT_STREQ(invalid.what(), "Fixed sentence.");

  auto index =
      Capture<IndexOutOfRangeException>([] { ThrowHelper::ThrowIndexOutOfRangeException(); });
  EXPECT_STREQ(index.what(), "Index was outside the bounds of the array.");
}

TEST(ThrowHelper, ReasonsFromTheTable) {
  auto duplicate = Capture<ArgumentException>([] {
    // The reason number picks the sentence, and the enum argument becomes the parameter name.
    ThrowHelper::ThrowArgumentException(ExceptionArgument::key, static_cast<ExceptionReason>(3));
  });
  EXPECT_EQ(duplicate.ParamName(), "key");
  EXPECT_EQ(duplicate.RawMessage(), "The given key is already present in the dictionary.");

  auto capacity = Capture<ArgumentOutOfRangeException>([] {
    ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::value,
                                                  static_cast<ExceptionReason>(1));
  });
  EXPECT_EQ(capacity.ParamName(), "value");
  EXPECT_EQ(capacity.RawMessage(), "Capacity was less than the current size.");

  EXPECT_EQ(ThrowHelper::GetExceptionReason(static_cast<ExceptionReason>(0)),
            "String must not be empty.");
  EXPECT_EQ(ThrowHelper::GetExceptionReason(static_cast<ExceptionReason>(2)),
            "Offset and length must refer to a position in the string.");
  // Values on either side of 0 to 3 give an empty string instead of an exception.
  EXPECT_EQ(ThrowHelper::GetExceptionReason(static_cast<ExceptionReason>(4)), "");
  EXPECT_EQ(ThrowHelper::GetExceptionReason(static_cast<ExceptionReason>(-1)), "");
}

TEST(ThrowHelper, DepthLimitPassesAtTheLimitAndRaisesAbove) {
  // The limit itself is allowed: 128 passes and 129 throws. With true as second argument the limit
  // is 10240, so 10241 is the first depth refused.
  EXPECT_NO_THROW(ThrowHelper::CheckDepthLimit(0));
  EXPECT_NO_THROW(ThrowHelper::CheckDepthLimit(128));
  EXPECT_NO_THROW(ThrowHelper::CheckDepthLimit(10240, true));
  EXPECT_THROW(ThrowHelper::CheckDepthLimit(10241, true), ArgumentException);

  auto e = Capture<ArgumentException>([] { ThrowHelper::CheckDepthLimit(129); });
  EXPECT_STREQ(e.what(),
               "Markdown elements in the input are too deeply nested - depth limit exceeded. "
               "Input is most likely not sensible or is a very large table.");
  EXPECT_EQ(e.ParamName(), "");
  // 129 is far inside the large limit.
  EXPECT_NO_THROW(ThrowHelper::CheckDepthLimit(129, true));
}

}  // namespace
}  // namespace ZarodorTests
